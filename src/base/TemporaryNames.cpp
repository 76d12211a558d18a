/*
 * Keeps a fixed table of temporary files and private folders so that a handler for TERM, INT and
 * HUP can remove them before the signal ends the process. Remember claims a slot by moving it from
 * Free to Filling, fills it in, then publishes it as Live with a release store. The handler acts
 * only on slots it loads as Live, so it never reads a half-filled entry. ForgetTemporaryName
 * returns a slot to Free, and HeldSignals blocks the three signals on the calling thread, then
 * restores the earlier mask.
 */
#include "base/TemporaryNames.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <pthread.h>
#include <unistd.h>

namespace snipora {
namespace {

constexpr int EndingSignals[] = {SIGTERM, SIGINT, SIGHUP};

enum SlotState : int { Free, Filling, Live };

// Plain memory the handler can read without locks or allocation.
struct Slot {
    std::atomic<int> state{Free};
    int folder = -1;
    char name[64] = {};
    int inside = -1; // a private folder's own descriptor; -1 for a file
    std::atomic<int> files{0};
};
std::array<Slot, 64> slots;

// Decimal digits without the allocating library, for the signal handler.
void NumberName(int number, char (&name)[16]) {
    // Writes the digits least significant first, then reverses them: 120 gives 0, 2, 1 and then
    // "120".
    char digits[16];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number > 0);
    for (int i = 0; i < n; ++i)
        name[i] = digits[n - 1 - i];
    name[n] = '\0';
}

void Remove(const Slot& slot) {
    if (slot.inside < 0) {
        ::unlinkat(slot.folder, slot.name, 0);
        return;
    }
    // The acquire load pairs with the release store in CountTemporaryFiles, so the handler sees a
    // count published before it ran.
    const int files = slot.files.load(std::memory_order_acquire);
    for (int i = 0; i < files; ++i) {
        char name[16];
        NumberName(i, name);
        ::unlinkat(slot.inside, name, 0);
    }
    ::unlinkat(slot.folder, slot.name, AT_REMOVEDIR);
}

void RemoveNamesAndEnd(int signal) {
    // The handler's system calls may change errno, and the interrupted code could be about to read
    // it.
    const int savedErrno = errno;
    for (Slot& slot : slots)
        if (slot.state.load(std::memory_order_acquire) == Live)
            Remove(slot);
    // The signal stays blocked until the handler returns, then ends the process as it would
    // have without us.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    ::sigaction(signal, &fallback, nullptr);
    ::raise(signal);
    errno = savedErrno;
}

void InstallHandler() {
    for (const int signal : EndingSignals) {
        struct sigaction current {};
        // A signal is left alone when its action cannot be read, is not the default, or uses a
        // three-argument handler.
        if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL ||
            (current.sa_flags & SA_SIGINFO) != 0)
            continue;
        struct sigaction ours {};
        ours.sa_handler = RemoveNamesAndEnd;
        // All three signals are masked while the handler runs, so a second ending signal waits
        // instead of interrupting the removal.
        sigemptyset(&ours.sa_mask);
        for (const int other : EndingSignals)
            sigaddset(&ours.sa_mask, other);
        ::sigaction(signal, &ours, nullptr);
    }
}

int Remember(int folder, const char* name, int inside) {
    static std::once_flag installed;
    std::call_once(installed, InstallHandler);
    // The name must fit the 64-byte field with its terminator, so 63 characters is the longest
    // accepted.
    if (std::strlen(name) >= sizeof Slot::name)
        return -1;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        Slot& slot = slots[i];
        int expected = Free;
        // Only the thread whose exchange succeeds owns the slot; any other moves on to the next
        // one.
        if (!slot.state.compare_exchange_strong(expected, Filling))
            continue;
        slot.folder = folder;
        std::strcpy(slot.name, name);
        slot.inside = inside;
        slot.files.store(0, std::memory_order_relaxed);
        slot.state.store(Live, std::memory_order_release);
        return static_cast<int>(i);
    }
    return -1;
}

} // namespace

int RememberTemporaryName(int folder, const char* name) {
    return Remember(folder, name, -1);
}

int RememberTemporaryFolder(int folder, const char* name, int inside) {
    return Remember(folder, name, inside);
}

void CountTemporaryFiles(int ticket, int files) {
    if (ticket >= 0)
        slots[static_cast<std::size_t>(ticket)].files.store(files, std::memory_order_release);
}

void ForgetTemporaryName(int ticket) {
    if (ticket < 0)
        return;
    slots[static_cast<std::size_t>(ticket)].state.store(Free, std::memory_order_release);
}

HeldSignals::HeldSignals() {
    sigset_t ending;
    sigemptyset(&ending);
    for (const int signal : EndingSignals)
        sigaddset(&ending, signal);
    ::pthread_sigmask(SIG_BLOCK, &ending, &before);
}

HeldSignals::~HeldSignals() {
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

} // namespace snipora
