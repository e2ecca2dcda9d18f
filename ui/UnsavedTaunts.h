#pragma once
// What the window asks about taunt edits that were not saved when the user
// leaves them: by closing the window, or by switching to another game folder.

namespace jibeloom {

enum class SaveChangesAnswer { Save, Discard, Cancel };

}  // namespace jibeloom
