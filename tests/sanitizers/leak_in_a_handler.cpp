// A leak of our own, made in a handler that Qt's event loop runs: the sanitizer build must
// report it, whatever it lets pass in the libraries below us. Run by CTest, which expects
// the report.
#include <QCoreApplication>
#include <QTimer>
#include <cstring>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QTimer::singleShot(0, [] {
        char* forgotten = new char[77];
        std::memset(forgotten, 1, 77);
        forgotten = nullptr;
        QCoreApplication::quit();
    });
    return QCoreApplication::exec();
}
