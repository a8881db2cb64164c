// A message box through SDL on a thread of its own. SDL's box blocks the
// thread that shows it in a loop of its own, where neither the window's
// close nor SDL's note of a signal is seen; so the program's thread stays
// free to watch for them. On X, SDL shows the box from a process it
// starts for it (a child of the box's thread) and waits for that process:
// ending it takes the box down and ends the wait.
#include "host/sdl_message_box.h"

#include <SDL.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

namespace {

constexpr std::chrono::milliseconds BOX_WATCH_STEP{10};

// Shared by the box's thread and the program's, which may leave it behind.
struct box_showing {
    std::string caption, text;
    std::atomic<pid_t> thread_id{0};  // 0 until the box's thread runs
    std::atomic<bool> done{false};
    int result = 0;
    std::string error;
};

// Ends the processes the box's thread has started (SIGKILL: they are
// copies of this program, whose SIGTERM only notes the signal). False when
// the system does not list them.
bool end_box_processes(pid_t thread_id)
{
    if (thread_id == 0)
        return true;
    std::ifstream children("/proc/self/task/" + std::to_string(thread_id) + "/children");
    if (!children)
        return false;
    pid_t child = 0;
    while (children >> child)
        if (child > 0)
            ::kill(child, SIGKILL);
    return true;
}

}  // namespace

bool host_sdl_message_box(const std::string& caption, const std::string& text,
                          const std::function<bool()>& quit_asked, std::string& why)
{
    auto box = std::make_shared<box_showing>();
    box->caption = caption;
    box->text = text;
    std::thread shower([box] {
        box->thread_id = ::gettid();
        box->result = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, box->caption.c_str(),
                                               box->text.c_str(), nullptr);
        if (box->result < 0)
            box->error = SDL_GetError();  // SDL keeps its error per thread
        box->done = true;
    });
    bool quit = false;
    while (!box->done) {
        quit = quit || quit_asked();
        // Again on every step: SDL may try one way of showing it after another.
        if (quit && !end_box_processes(box->thread_id)) {
            // The box cannot be taken down: the program ends without it.
            shower.detach();
            return true;
        }
        std::this_thread::sleep_for(BOX_WATCH_STEP);
    }
    shower.join();
    if (box->result < 0 && !quit) {
        why = box->error;
        return false;
    }
    return true;
}
