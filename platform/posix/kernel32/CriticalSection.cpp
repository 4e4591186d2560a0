// Critical sections are re-entrant for the owning thread, as Windows documents.
#include <mutex>
#include <new>

#include "platform/win32.h"

namespace {
using Mutex = std::recursive_mutex;
// The mutex is built inside the caller's own structure, so one too large must stop the build, not
// overrun it.
static_assert(sizeof(Mutex) <= sizeof(CRITICAL_SECTION::opaque), "CRITICAL_SECTION storage too small");
static_assert(alignof(Mutex) <= alignof(CRITICAL_SECTION), "CRITICAL_SECTION alignment too small");

// Valid only between InitializeCriticalSection and DeleteCriticalSection, while a mutex lives in
// these bytes.
Mutex* mutexOf(LPCRITICAL_SECTION section) { return std::launder(reinterpret_cast<Mutex*>(section->opaque)); }
}  // namespace

void WINAPI InitializeCriticalSection(LPCRITICAL_SECTION section) { new (section->opaque) Mutex(); }

void WINAPI EnterCriticalSection(LPCRITICAL_SECTION section) { mutexOf(section)->lock(); }

BOOL WINAPI TryEnterCriticalSection(LPCRITICAL_SECTION section) { return mutexOf(section)->try_lock() ? TRUE : FALSE; }

// Owner only, once per successful enter: after two enters, the first leave still keeps other
// threads out.
void WINAPI LeaveCriticalSection(LPCRITICAL_SECTION section) { mutexOf(section)->unlock(); }

// No thread may still hold it.
void WINAPI DeleteCriticalSection(LPCRITICAL_SECTION section) { mutexOf(section)->~Mutex(); }
