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
//
// A box whose window another client destroys or whose client it kills
// ends in the host's X error handlers: the box's process notes it in a
// page it shares with the program, which then reports the box closed,
// where SDL would only see a process that failed and try another way.
#include "host/sdl_message_box.h"

#include <SDL.h>
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "host/data_folder.h"
#include "host/host.h"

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
    // The program went on without the box (a quit request while the
    // thread shows it itself).
    std::atomic<bool> left{false};
    // The box's own connection failed on its thread, which stays in the
    // error handler for good.
    std::atomic<bool> stranded{false};
    int result = 0;
    std::string error;
};

// What the box's process tells the program, in memory both share (null
// where none could be mapped: the box is then reported as SDL reports it).
struct box_news {
    std::atomic<int> ended_from_outside{0};
};
box_news* shared_news = nullptr;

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
    // The program's folder stays held by the program only: a box left
    // for a moment after it ends keeps no next copy out.
    host_folder_lock_leave_copy();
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
    // A box closed from outside is not shown again another way.
    if (shared_news && shared_news->ended_from_outside)
        ::_exit(1);
}

void watch_box_forks()
{
    static std::once_flag once;
    std::call_once(once, [] {
        void* page =
            ::mmap(nullptr, sizeof(box_news), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (page != MAP_FAILED)
            shared_news = new (page) box_news;
        ::pthread_atfork(nullptr, box_fork_returned, box_process_starts);
    });
}

// The system's calls themselves: glibc's header of them is not for C++.
int pidfd_open(pid_t process) { return int(::syscall(SYS_pidfd_open, process, 0)); }
bool pidfd_kill(int pidfd) { return ::syscall(SYS_pidfd_send_signal, pidfd, SIGKILL, nullptr, 0) == 0; }

// The processes the box's thread has started and not yet waited for;
// false when the system does not list them.
bool box_processes(pid_t thread_id, std::vector<pid_t>& found)
{
    std::ifstream children("/proc/self/task/" + std::to_string(thread_id) + "/children");
    if (!children)
        return false;
    found.clear();
    pid_t child = 0;
    while (children >> child)
        if (child > 0)
            found.push_back(child);
    return true;
}

// Ends the processes the box's thread has started (SIGKILL: they are
// copies of this program). The box's thread may wait for one between its
// listing and the signal, and its number be given to another process: a
// pidfd holds the process the number names when it is opened, and the
// listing taken after that shows it still the thread's. The number it
// ended, -1 when the system does not list them.
int end_box_processes(pid_t thread_id)
{
    if (thread_id == 0)
        return 0;
    std::vector<pid_t> listed, still;
    if (!box_processes(thread_id, listed))
        return -1;
    int ended = 0;
    for (const pid_t child : listed) {
        const int process = pidfd_open(child);
        if (process < 0)
            continue;
        if (box_processes(thread_id, still) && std::find(still.begin(), still.end(), child) != still.end() &&
            pidfd_kill(process))
            ++ended;
        ::close(process);
    }
    return ended;
}

}  // namespace

bool host_sdl_in_box_process() { return in_box_process != 0; }

bool host_sdl_on_box_thread() { return box_of_thread != nullptr && !in_box_process; }

bool host_sdl_on_left_box_thread() { return host_sdl_on_box_thread() && box_of_thread->left; }

void host_sdl_box_ended_from_outside()
{
    if (shared_news)
        shared_news->ended_from_outside = 1;
    if (in_box_process)
        ::_exit(1);
    if (box_showing* box = box_of_thread)
        box->stranded = true;
    for (;;)
        ::pause();
}

void host_sdl_end_box_process() { end_box_processes(box_thread_now); }

void host_sdl_set_box_shower(host_sdl_box_shower shower) { box_shower = shower; }

host_sdl_box_end host_sdl_message_box(const std::string& caption, const std::string& text,
                                      const std::function<bool()>& quit_asked, std::string& why)
{
    watch_box_forks();
    if (shared_news)
        shared_news->ended_from_outside = 0;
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
        return host_sdl_box_end::not_shown;
    }
    bool quit = false;
    // After the quit: a process of the box was found and ended, and the
    // forks that had returned then.
    bool process_ended = false;
    int forks_then = 0;
    while (!box->done) {
        if (box->stranded) {
            shower.detach();
            return host_sdl_box_end::closed_from_outside;
        }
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
                box->left = true;
                shower.detach();
                return host_sdl_box_end::closed;
            }
        }
        std::this_thread::sleep_for(BOX_WATCH_STEP);
    }
    shower.join();
    // SDL then tried another way of showing it, which its process ended at
    // once: SDL may take that for a box closed or one not shown.
    if (!quit && shared_news && shared_news->ended_from_outside)
        return host_sdl_box_end::closed_from_outside;
    if (box->result < 0 && !quit) {
        why = box->error;
        return host_sdl_box_end::not_shown;
    }
    return host_sdl_box_end::closed;
}
