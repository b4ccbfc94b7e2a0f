/*
 * Wraps SQLite's default VFS so that tests can make chosen file operations fail and can stall one
 * read. open_file lays out each file as a FaultyFile immediately followed by the system VFS's own
 * file in the one block SQLite allocates, and every I/O method reaches that inner file at a fixed
 * offset. Writes, truncates, syncs and lock acquisitions first ask the owning FaultyVfs's
 * fault_for, which counts calls from the last arm() and returns an error code instead of
 * forwarding. Reads pass through before_read, and every VFS-level call forwards to the system VFS
 * found through pAppData.
 */
#include "tests/platform/registry/faulty_vfs.h"

#include <pthread.h>

#include <cstddef>
#include <thread>

namespace platform::registry::testing {

namespace {

// One open file: our methods in front, the system VFS's file right behind it in the same block.
struct FaultyFile {
  // Must be the first member, so that the sqlite3_file pointer SQLite hands back can be cast to a
  // FaultyFile and its pMethods is the one SQLite calls.
  sqlite3_file base;
  // Set by open_file from the VFS's pAppData, so every open file reaches the one FaultyVfs that
  // registered the VFS.
  FaultyVfs* owner;
};

// The inner file starts right after the FaultyFile. The block is large enough because the
// constructor sets szOsFile to sizeof(FaultyFile) plus the system VFS's szOsFile.
sqlite3_file* system_file(sqlite3_file* file) {
  return reinterpret_cast<sqlite3_file*>(reinterpret_cast<std::byte*>(file) + sizeof(FaultyFile));
}

FaultyVfs& owner_of(sqlite3_file* file) {
  return *reinterpret_cast<FaultyFile*>(file)->owner;
}

// Uses the inner file's method table, not kMethods, so every forwarded call reaches the system
// VFS's code.
const sqlite3_io_methods* methods_of(sqlite3_file* file) {
  return system_file(file)->pMethods;
}

// Closing is never faulted; it only closes the inner file.
int close_file(sqlite3_file* file) {
  return methods_of(file)->xClose(system_file(file));
}

// Reads are never failed, but before_read may block this thread first, either while it holds the
// read lock or while it waits for it.
int read_file(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
  owner_of(file).before_read();
  return methods_of(file)->xRead(system_file(file), buffer, amount, offset);
}

int write_file(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
  // A failed write returns before the system call, so no byte of it reaches the file.
  if (int fault = owner_of(file).fault_for(FaultKind::write)) return fault;
  return methods_of(file)->xWrite(system_file(file), buffer, amount, offset);
}

int truncate_file(sqlite3_file* file, sqlite3_int64 size) {
  if (int fault = owner_of(file).fault_for(FaultKind::truncate)) return fault;
  return methods_of(file)->xTruncate(system_file(file), size);
}

// A sync is counted and may fail, but never waits for the disk: the tests reopen the files in the
// same system, which sees every write without it, and a run makes hundreds of them.
int sync_file(sqlite3_file* file, int /*flags*/) {
  // Gives SQLITE_OK when no fault is due, so a sync succeeds without the system file being touched
  // at all.
  return owner_of(file).fault_for(FaultKind::sync);
}

int file_size(sqlite3_file* file, sqlite3_int64* size) {
  return methods_of(file)->xFileSize(system_file(file), size);
}

// Only taking a lock can fail. unlock_file and check_reserved_lock always forward, so SQLite can
// still release what it holds.
int lock_file(sqlite3_file* file, int level) {
  if (int fault = owner_of(file).fault_for(FaultKind::lock)) return fault;
  return methods_of(file)->xLock(system_file(file), level);
}

int unlock_file(sqlite3_file* file, int level) {
  return methods_of(file)->xUnlock(system_file(file), level);
}

int check_reserved_lock(sqlite3_file* file, int* reserved) {
  return methods_of(file)->xCheckReservedLock(system_file(file), reserved);
}

int file_control(sqlite3_file* file, int operation, void* argument) {
  return methods_of(file)->xFileControl(system_file(file), operation, argument);
}

int sector_size(sqlite3_file* file) {
  return methods_of(file)->xSectorSize(system_file(file));
}

int device_characteristics(sqlite3_file* file) {
  return methods_of(file)->xDeviceCharacteristics(system_file(file));
}

int shm_map(sqlite3_file* file, int region, int size, int extend, void volatile** memory) {
  return methods_of(file)->xShmMap(system_file(file), region, size, extend, memory);
}

// The log index's locks are the locks of a database in write-ahead mode: taking one may fail.
int shm_lock(sqlite3_file* file, int offset, int count, int flags) {
  // Only acquiring (SQLITE_SHM_LOCK) consults fault_for, so releases neither fail nor count. This
  // shares the FaultKind::lock counter with lock_file, so the Nth lock may be either kind.
  if ((flags & SQLITE_SHM_LOCK) && owner_of(file).fault_for(FaultKind::lock)) {
    // Answers the shm-lock code whatever code fault_for chose.
    return SQLITE_IOERR_SHMLOCK;
  }
  return methods_of(file)->xShmLock(system_file(file), offset, count, flags);
}

void shm_barrier(sqlite3_file* file) {
  methods_of(file)->xShmBarrier(system_file(file));
}

int shm_unmap(sqlite3_file* file, int delete_flag) {
  return methods_of(file)->xShmUnmap(system_file(file), delete_flag);
}

// Version 2: no memory-mapped reads, so every read passes through read_file.
constexpr sqlite3_io_methods kMethods = {
    2,
    close_file,
    read_file,
    write_file,
    truncate_file,
    sync_file,
    file_size,
    lock_file,
    unlock_file,
    check_reserved_lock,
    file_control,
    sector_size,
    device_characteristics,
    shm_map,
    shm_lock,
    shm_barrier,
    shm_unmap,
    nullptr,
    nullptr,
};

// pAppData is set to the FaultyVfs by its constructor.
FaultyVfs& vfs_owner(sqlite3_vfs* vfs) {
  return *static_cast<FaultyVfs*>(vfs->pAppData);
}

int open_file(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* out_flags) {
  auto* faulty = reinterpret_cast<FaultyFile*>(file);
  // Cleared before the system open, so that a failed open leaves no methods and SQLite never calls
  // close_file on an inner file that was never opened.
  faulty->base.pMethods = nullptr;
  faulty->owner = &vfs_owner(vfs);
  sqlite3_vfs* system = faulty->owner->system();
  // Opens the system file into the tail of the same block and returns its result unchanged.
  const int opened = system->xOpen(system, name, system_file(file), flags, out_flags);
  // SQLite closes a file whose open failed only when its methods are set.
  if (system_file(file)->pMethods != nullptr) faulty->base.pMethods = &kMethods;
  return opened;
}

int delete_file(sqlite3_vfs* vfs, const char* name, int sync_directory) {
  sqlite3_vfs* system = vfs_owner(vfs).system();
  return system->xDelete(system, name, sync_directory);
}

int access_file(sqlite3_vfs* vfs, const char* name, int flags, int* result) {
  sqlite3_vfs* system = vfs_owner(vfs).system();
  return system->xAccess(system, name, flags, result);
}

int full_pathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
  sqlite3_vfs* system = vfs_owner(vfs).system();
  return system->xFullPathname(system, name, size, out);
}

int randomness(sqlite3_vfs* vfs, int size, char* out) {
  sqlite3_vfs* system = vfs_owner(vfs).system();
  return system->xRandomness(system, size, out);
}

int sleep_for(sqlite3_vfs* vfs, int microseconds) {
  sqlite3_vfs* system = vfs_owner(vfs).system();
  return system->xSleep(system, microseconds);
}

int current_time(sqlite3_vfs* vfs, double* now) {
  sqlite3_vfs* system = vfs_owner(vfs).system();
  return system->xCurrentTime(system, now);
}

int last_error(sqlite3_vfs* vfs, int size, char* out) {
  sqlite3_vfs* system = vfs_owner(vfs).system();
  return system->xGetLastError(system, size, out);
}

int current_time_ms(sqlite3_vfs* vfs, sqlite3_int64* now) {
  sqlite3_vfs* system = vfs_owner(vfs).system();
  return system->xCurrentTimeInt64(system, now);
}

}  // namespace

// Captures the default VFS before this one is registered. Registering with a zero default flag
// keeps that system VFS as the default.
FaultyVfs::FaultyVfs() : system_(sqlite3_vfs_find(nullptr)) {
  // Version 2 ends with xCurrentTimeInt64. The later system-call members stay zero from the
  // value-initialised vfs_.
  vfs_.iVersion = 2;
  // Room for our header plus the inner file. For example, a system szOsFile of S gives
  // sizeof(FaultyFile) + S.
  vfs_.szOsFile = int(sizeof(FaultyFile)) + system_->szOsFile;
  vfs_.mxPathname = system_->mxPathname;
  vfs_.zName = kName;
  vfs_.pAppData = this;
  vfs_.xOpen = open_file;
  vfs_.xDelete = delete_file;
  vfs_.xAccess = access_file;
  vfs_.xFullPathname = full_pathname;
  vfs_.xRandomness = randomness;
  vfs_.xSleep = sleep_for;
  vfs_.xCurrentTime = current_time;
  vfs_.xGetLastError = last_error;
  vfs_.xCurrentTimeInt64 = current_time_ms;
  // Stays findable under kName until the destructor unregisters it.
  sqlite3_vfs_register(&vfs_, 0);
}

FaultyVfs::~FaultyVfs() {
  sqlite3_vfs_unregister(&vfs_);
}

// Replaces any earlier fault, and resets both counters so that calls() and failures() describe
// only this arming.
void FaultyVfs::arm(FaultKind kind, int nth, bool lasting) {
  armed_ = true;
  kind_ = kind;
  nth_ = nth;
  lasting_ = lasting;
  calls_ = 0;
  failures_ = 0;
}

// Leaves calls_ and failures_ as they were, so a test can still read them after disarming.
void FaultyVfs::disarm() {
  armed_ = false;
}

void FaultyVfs::hold_a_read_of(const char* thread_name, std::chrono::milliseconds how_long) {
  std::lock_guard lock(read_lock_);
  held_thread_ = thread_name;
  hold_for_ = how_long;
}

// The lock is held through the sleep below, so while one read is held, every other read on any
// thread waits on read_lock_.
void FaultyVfs::before_read() {
  std::unique_lock lock(read_lock_);
  if (held_thread_.empty()) return;
  // A 16-byte buffer fits the longest Linux thread name and its terminator.
  char name[16] = {};
  pthread_getname_np(pthread_self(), name, sizeof name);
  if (held_thread_ != name) return;
  // Cleared so that only the first matching read is held; later reads on that thread pass straight
  // through.
  held_thread_.clear();
  // Set before the sleep and never reset, so holding() stays true once the hold has begun.
  holding_ = true;
  std::this_thread::sleep_for(hold_for_);
}

int FaultyVfs::fault_for(FaultKind operation) {
  // A "full" fault counts writes, since a full disk shows on a write.
  const bool counted =
      armed_ && (operation == kind_ || (operation == FaultKind::write && kind_ == FaultKind::full));
  if (!counted) return SQLITE_OK;
  ++calls_;
  // With nth_ 3, calls 1 and 2 pass. A transient fault fails call 3 only; a lasting one fails
  // calls 3, 4 and so on. With nth_ 0 or less, every call exceeds nth_: transient never fails,
  // lasting fails every call.
  if (calls_ < nth_ || (calls_ > nth_ && !lasting_)) return SQLITE_OK;
  ++failures_;
  // Switches on the armed kind rather than the operation, so a "full" fault answers SQLITE_FULL to
  // a write.
  switch (kind_) {
    case FaultKind::write:
      return SQLITE_IOERR_WRITE;
    case FaultKind::full:
      return SQLITE_FULL;
    case FaultKind::sync:
      return SQLITE_IOERR_FSYNC;
    case FaultKind::lock:
      return SQLITE_IOERR_LOCK;
    case FaultKind::truncate:
      return SQLITE_IOERR_TRUNCATE;
  }
  // Reached only for a kind_ outside the enumeration.
  return SQLITE_IOERR;
}

}  // namespace platform::registry::testing
