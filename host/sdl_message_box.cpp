// A message box through SDL on a thread of its own. SDL's box blocks the
// thread that shows it in a loop of its own, where neither the window's
// close nor SDL's note of a signal is seen; so the program's thread stays
// free to watch for them. On X, SDL shows the box from a process it
// starts for it (a child of the box's thread) and waits for that process:
// ending it takes the box down and ends the wait. Where SDL cannot start
// one it shows the box from the thread itself, which nothing takes down:
// the program then goes on without it, and the box ends with the process.
//
// The box's process is a copy of the program made by fork(): handlers run
// in the copy as it starts (pthread_atfork) make it one that ends with the
// program and with a signal, and the program's buffers are written before
// it is made, so the copy holds none to write a second time.
#include "host/sdl_message_box.h"

#include <SDL.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

constexpr std::chrono::milliseconds BOX_WATCH_STEP{10};

// Shared by the box's thread and the program's, which may leave it behind.
struct box_showing {
    std::string caption, text;
    pid_t program = 0;                // the program's process
    std::atomic<pid_t> thread_id{0};  // 0 until the box's thread runs
    // The program no longer waits for the box: a process made for it now
    // ends at once.
    std::atomic<bool> cancelled{false};
    // Forks of the box's thread that have returned, made or failed.
    std::atomic<int> forks{0};
    std::atomic<bool> done{false};
    int result = 0;
    std::string error;
};

// The box its thread shows (null on every other thread). A fork copies
// the thread that made it, so the copy sees it too.
thread_local box_showing* box_of_thread = nullptr;
// The thread of the box that shows now (0: none).
std::atomic<pid_t> box_thread_now{0};
// Set in a box's own process as it starts.
volatile sig_atomic_t in_box_process = 0;
std::atomic<host_sdl_box_shower> box_shower{nullptr};

void box_fork_returned()
{
    if (box_of_thread)
        ++box_of_thread->forks;
}

// The first thing a copy of the program made by the box's thread does.
// Only calls that are safe in a fresh copy of a threaded process.
void box_process_starts()
{
    const box_showing* box = box_of_thread;
    if (!box)
        return;
    in_box_process = 1;
    // The program's own handlers of these only note them: the box's
    // process ends with them.
    sigset_t ending;
    sigemptyset(&ending);
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
        ::signal(number, SIG_DFL);
        sigaddset(&ending, number);
    }
    ::pthread_sigmask(SIG_UNBLOCK, &ending, nullptr);
    // It ends when the box's thread does, which waits for it, and so with
    // the program however that ends; a program that ended before this
    // line took effect is no longer its parent.
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != box->program || box->cancelled)
        ::_exit(1);
}

void watch_box_forks()
{
    static std::once_flag once;
    std::call_once(once, [] { ::pthread_atfork(nullptr, box_fork_returned, box_process_starts); });
}

// Ends the processes the box's thread has started (SIGKILL: they are
// copies of this program). The number it found, -1 when the system does
// not list them.
int end_box_processes(pid_t thread_id)
{
    if (thread_id == 0)
        return 0;
    std::ifstream children("/proc/self/task/" + std::to_string(thread_id) + "/children");
    if (!children)
        return -1;
    int found = 0;
    pid_t child = 0;
    while (children >> child)
        if (child > 0) {
            ::kill(child, SIGKILL);
            ++found;
        }
    return found;
}

}  // namespace

bool host_sdl_in_box_process() { return in_box_process != 0; }

void host_sdl_end_box_process() { end_box_processes(box_thread_now); }

void host_sdl_set_box_shower(host_sdl_box_shower shower) { box_shower = shower; }

bool host_sdl_message_box(const std::string& caption, const std::string& text,
                          const std::function<bool()>& quit_asked, std::string& why)
{
    watch_box_forks();
    auto box = std::make_shared<box_showing>();
    box->caption = caption;
    box->text = text;
    box->program = ::getpid();
    // What waits in the program's buffers is written before the box's
    // process copies them.
    std::fflush(nullptr);
    std::thread shower;
    try {
        shower = std::thread([box] {
            box_of_thread = box.get();
            const pid_t self = ::gettid();
            box->thread_id = self;
            box_thread_now = self;
            const host_sdl_box_shower show = box_shower;
            box->result = show ? show(box->caption.c_str(), box->text.c_str())
                               : SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, box->caption.c_str(),
                                                          box->text.c_str(), nullptr);
            if (box->result < 0)
                box->error = SDL_GetError();  // SDL keeps its error per thread
            box_of_thread = nullptr;
            pid_t shown = self;
            box_thread_now.compare_exchange_strong(shown, 0);
            box->done = true;
        });
    } catch (const std::system_error& error) {
        why = std::string("no thread for it: ") + error.what();
        return false;
    }
    bool quit = false;
    // After the quit: a process of the box was found and ended, and the
    // forks that had returned then.
    bool process_ended = false;
    int forks_then = 0;
    while (!box->done) {
        if (!quit && quit_asked()) {
            quit = true;
            box->cancelled = true;
        }
        if (quit) {
            // Again on every step: SDL may try one way of showing it after
            // another.
            const int forks = box->forks;
            if (end_box_processes(box->thread_id) > 0) {
                process_ended = true;
                forks_then = forks;
            } else if (!process_ended || forks > forks_then) {
                // No process shows it: the thread shows it itself (SDL could
                // not make one), or has not started one (it would end at
                // once). The program ends without waiting for it.
                shower.detach();
                return true;
            }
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
