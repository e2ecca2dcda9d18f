#pragma once
// A folder of our own inside the user's temporary folder, readable only by
// us, made when first needed and removed with everything in it when this
// object goes. Files in it cannot be swapped for links by other users, which a
// predictable name directly in the shared temporary folder could.

#include <string>

namespace jibeloom {

class PrivateTempFolder {
public:
    PrivateTempFolder() = default;
    ~PrivateTempFolder();
    PrivateTempFolder(const PrivateTempFolder&) = delete;
    PrivateTempFolder& operator=(const PrivateTempFolder&) = delete;

    // Gives the folder's path, making it first if it does not exist yet or is
    // no longer ours (removed by a clean-up, replaced by someone else).
    // Empty when no folder can be made.
    std::string Ensure();

    // The current folder, empty before the first Ensure.
    const std::string& Path() const { return m_strPath; }

    // Creates `name` in the folder as a new file of our own, replacing
    // whatever stood there under that name without following it. Gives an
    // open descriptor, or -1.
    int CreateFile(const std::string& name, std::string& path);

    // A bare file name: not empty, no separator, not "." or "..".
    static bool IsPlainFileName(const std::string& name);

private:
    bool IsOurs() const;

    std::string m_strPath;
};

}  // namespace jibeloom
