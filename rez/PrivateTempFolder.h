#pragma once
// A folder of our own inside the user's temporary folder, readable only by
// us, made when first needed and removed with everything in it when this
// object goes. Files in it cannot be swapped for links by other users, which a
// predictable name directly in the shared temporary folder could.
//
// The folder holds a lock file, locked for as long as the folder is in use, so
// that a later run can tell the folders of runs that died (killed, crashed)
// from those of runs still going, and remove only the former.

#include <optional>
#include <string>
#include <vector>

namespace jibeloom {

class PrivateTempFolder {
public:
    // systemFolder: where to go when the user's temporary folder (TMPDIR)
    // is unset, empty, missing or not writable; empty for the platform's own.
    explicit PrivateTempFolder(std::string systemFolder = {});
    ~PrivateTempFolder();
    PrivateTempFolder(const PrivateTempFolder&) = delete;
    PrivateTempFolder& operator=(const PrivateTempFolder&) = delete;

    // Gives the folder's path, making it first if it does not exist yet or is
    // no longer ours (removed by a clean-up, replaced by someone else).
    // None when no folder can be made in any of the candidate places.
    std::optional<std::string> Ensure();

    // Removes the folder with everything in it now, as the destructor would.
    void Remove();

    // The current folder, empty before the first Ensure.
    const std::string& Path() const { return m_strPath; }

    // A file made by CreateFile: open for writing, owned by the caller.
    struct CreatedFile {
        int fd;
        std::string path;
    };
    // Creates `name` in the folder as a new file of our own, replacing
    // whatever stood there under that name without following it; none when
    // it cannot.
    std::optional<CreatedFile> CreateFile(const std::string& name);

    // A bare file name: not empty, no separator, not "." or "..".
    static bool IsPlainFileName(const std::string& name);

    // Removes the private folders that earlier runs left in the candidate
    // places and whose run is over: the lock inside is free. A folder
    // without a lock file (still being made, or not ours) stays. Gives the
    // number removed.
    static int RemoveStale(const std::string& systemFolder = {});

    // Name of the lock file inside the folder.
    static constexpr const char* kLockName = ".jibeloom.lock";

private:
    // Where a folder may be made, best first.
    static std::vector<std::string> Candidates(const std::string& systemFolder);
    bool IsOurs() const;
    void Release();

    std::string m_strSystemFolder;
    std::string m_strPath;
    // Held open while the folder is ours: flock'ed on POSIX systems, opened
    // without sharing on Windows. -1 when the file system refused the lock;
    // the folder then is never taken for stale.
    int m_lockFd = -1;
};

}  // namespace jibeloom
