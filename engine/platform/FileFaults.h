#pragma once
// Faults the file helpers can be told to act out, for tests of what a crash or a denied file does to
// the stores. Only tests include this; the game never sets them.
#include <string>

namespace FileFaults {
/// Files::WriteAtomic stops after writing its temporary file, as a crash there would.
void FailBeforeRename(bool on);
/// Files::Read fails for this path as for a file without read permission (which root could still read).
void MakeUnreadable(const std::string& path);
/// Back to no faults.
void Reset();
}  // namespace FileFaults
