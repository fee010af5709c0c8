/*
 * Runs a port call on a worker thread while the calling thread handles its messages, then returns
 * the call's status or rethrows its exception.
 */
#include "win32/threaded_port.h"

#include <windows.h>

#include <future>
#include <optional>
#include <thread>

namespace ork::win32 {

link::PortStatus ThreadedPort::Pass(const Call& call) {
    HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::promise<link::PortStatus> result;
    std::future<link::PortStatus> status = result.get_future();
    std::thread worker([&] {
        try {
            result.set_value(call(inner_));
        } catch (...) {
            result.set_exception(std::current_exception());
        }
        SetEvent(done);
    });
    // The window's messages are handled until the call returns; a quit is passed on to the
    // message loop afterwards.
    std::optional<int> quit;
    // Waiting input gives WAIT_OBJECT_0 + 1; the event gives WAIT_OBJECT_0 and ends the loop.
    while (MsgWaitForMultipleObjects(1, &done, FALSE, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                quit = static_cast<int>(message.wParam);
                // A quit does not end the wait, because the worker still uses this function's
                // locals by reference.
                continue;
            }
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    // The worker is joined before the handle it signals is closed.
    worker.join();
    CloseHandle(done);
    if (quit) PostQuitMessage(*quit);
    return status.get();
}

}  // namespace ork::win32
