// Saving a file whole or not at all.
//
//   SaveFile(path, write)   calls write(stream) on a temporary file in the target's folder,
//                           checks every write, the flush, the sync and the close, then renames
//                           the temporary file over the target and syncs the folder. On any
//                           failure (a writer that throws included, whatever it throws) the
//                           temporary file is removed, one line "Cant save <path>: <reason>" is
//                           printed and the answer is false; the old file is left exactly as it
//                           was. Only a folder that cannot be synced after the rename is
//                           reported with the new file already in place.
//                           "asset::" paths resolve as everywhere. The temporary file is named
//                           within the open folder (a long name cut on a UTF-8 character's
//                           edge), so any path that opens saves. A target that exists and is
//                           not a regular file (a folder, a named pipe, a device, a socket) is
//                           refused with its kind as the reason, and nothing waits on it; a
//                           symbolic link is followed, so the file it names is replaced and the
//                           link kept.
//                           An existing file that this process cannot open for writing is
//                           refused; one that it can keeps its permission bits, and its owner
//                           and group where the process may set them. Temporary files left by
//                           saves of the same file whose process is gone are removed.
//   SaveBytes(bytes, path)  SaveFile with a writer that puts the bytes as they are.
//
// Every writer of the project (settings, palettes, songs, sound sets, WAV, PNG, maps, ...)
// goes through SaveFile; the writer gets a plain Stream, so the same code also writes into
// a MemoryStream.
//
// Tests: SetSaveFaultAfter(n) makes every later save's stream refuse bytes past the n-th
// as a full disk would (n < 0 turns it off); ScopedSaveFault does it for one scope.
// SetSaveFaultAtWrite(k) makes write call k (from 0) of every later save's stream put half
// its bytes and fail, and every later call fail (k < 0 turns it off); SaveFaultsMet() counts
// the saves whose stream met a fault, so ScopedSaveWriteFault::Met() says whether the writer
// made that many calls; the cut is the real stream's own failure, so the save's own checks
// of the stream are what find it. SetSaveSync(hook) puts a test's call around each sync, the
// new file's data before the rename (SyncOf::File) and its folder after it (SyncOf::Folder):
// the hook is handed the descriptor and the save's own call, makes that call (the real
// ::fsync of that descriptor) and answers as ::fsync does (0, or -1 with errno set); nullptr
// takes it away. The hook never syncs in the save's place, so a save whose own call stops
// reaching the disk fails the test that looks at it. ScopedFolderSyncFault(e) makes the
// folder's call and answers the error e, for one scope.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "platform/stream.h"

namespace mojo {

bool SaveFile(const std::string& path, const std::function<void(Stream&)>& write);
bool SaveBytes(const std::string& bytes, const std::string& path);

void SetSaveFaultAfter(int64_t bytes);
void SetSaveFaultAtWrite(int64_t call);
int64_t SaveFaultsMet();
enum class SyncOf { File, Folder };
using SaveSyncHook = std::function<int(int fd, SyncOf what, const std::function<int()>& sync)>;
void SetSaveSync(SaveSyncHook hook);
void SetSaveFolderSyncError(int error);

class ScopedSaveFault {
 public:
  explicit ScopedSaveFault(int64_t bytes) { SetSaveFaultAfter(bytes); }
  ~ScopedSaveFault() { SetSaveFaultAfter(-1); }
  ScopedSaveFault(const ScopedSaveFault&) = delete;
  ScopedSaveFault& operator=(const ScopedSaveFault&) = delete;
};

class ScopedSaveWriteFault {
 public:
  explicit ScopedSaveWriteFault(int64_t call) : before_(SaveFaultsMet()) { SetSaveFaultAtWrite(call); }
  ~ScopedSaveWriteFault() { SetSaveFaultAtWrite(-1); }
  ScopedSaveWriteFault(const ScopedSaveWriteFault&) = delete;
  ScopedSaveWriteFault& operator=(const ScopedSaveWriteFault&) = delete;
  bool Met() const { return SaveFaultsMet() > before_; }

 private:
  int64_t before_;
};

class ScopedSaveSync {
 public:
  explicit ScopedSaveSync(SaveSyncHook hook) { SetSaveSync(std::move(hook)); }
  ~ScopedSaveSync() { SetSaveSync(nullptr); }
  ScopedSaveSync(const ScopedSaveSync&) = delete;
  ScopedSaveSync& operator=(const ScopedSaveSync&) = delete;
};

class ScopedFolderSyncFault {
 public:
  explicit ScopedFolderSyncFault(int error) { SetSaveFolderSyncError(error); }
  ~ScopedFolderSyncFault() { SetSaveFolderSyncError(0); }
  ScopedFolderSyncFault(const ScopedFolderSyncFault&) = delete;
  ScopedFolderSyncFault& operator=(const ScopedFolderSyncFault&) = delete;
};

}  // namespace mojo
