// `ork-cli lab`, `instruments`, `specialists` and `object`: the laboratory's registers and an
// object's details, entered once and named by every protocol issued.
#pragma once

#include <iosfwd>
#include <span>
#include <string>

namespace ork::cli {

// lab show | set [--name T] [--address T] [--attestation T] [--attested-on DAY]
//                [--attestation-valid-until DAY] [--head T]
int RunLab(std::span<const std::string> args, std::ostream& out, std::ostream& err);
// instruments list | add --kind gauge|probe|block --model T --serial T [--verification T]
//                    [--valid-until DAY] | remove SERIAL [--kind K]
int RunInstruments(std::span<const std::string> args, std::ostream& out, std::ostream& err);
// specialists list | add --name T --level I|II|III --certificate T [--valid-until DAY] | remove NAME
int RunSpecialists(std::span<const std::string> args, std::ostream& out, std::ostream& err);
// object show OBJECT | set OBJECT [--factory-number T] [--reg-number T] [--inventory-number T]
//                     [--customer T] [--place T] [--method-doc T] [--assessment-doc T]
int RunObject(std::span<const std::string> args, std::ostream& out, std::ostream& err);

}  // namespace ork::cli
