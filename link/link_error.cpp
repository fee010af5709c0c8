/*
 * Gives each way an exchange can fail its Russian text; the views point at string literals, so
 * they stay valid for the whole run.
 */
#include "link/link_error.h"

namespace ork::link {

std::string_view LinkErrorMessage(LinkError error) {
    switch (error) {
        case LinkError::DeviceList: return "Ошибка определения подключённых устройств";
        case LinkError::NoDevice: return "Не найдено ни одного подключённого прибора";
        case LinkError::SeveralDevices:
            return "Найдено более одного подключённого прибора.\nОтключите все кроме одного и попробуйте ещё раз";
        case LinkError::Open: return "Ошибка открытия порта!";
        case LinkError::LineFormat: return "Ошибка установки параметров запроса";
        case LinkError::BaudRate: return "Ошибка установки скорости обмена";
        case LinkError::Write: return "Ошибка записи в порт";
        case LinkError::Read: return "Ошибка чтения порта";
        case LinkError::Close: return "Ошибка закрытия порта";
    }
    // Reached only by a value outside the enumerators; without a default case, compilers can warn
    // when a new one has no text.
    return {};
}

}  // namespace ork::link
