// Putting a finished temporary under its final name without replacing what
// is there, on every file system a copy may go to.
//
// Where the file system renames without replacing, or links a file to a
// second name, the name is taken in one step that fails when it exists
// (RenameEntry). FAT and exFAT (through FUSE too) and many network shares
// have neither: renameat2(RENAME_NOREPLACE) answers EINVAL and linkat EPERM.
// There the name is claimed instead: an empty file made under it with
// O_CREAT|O_EXCL, which fails when the name exists in any spelling the file
// system folds to it, and then the temporary is renamed over the claim once
// the name is seen to still hold the claim. What that leaves open:
//  - a kill between the claim and the rename leaves the claim, an empty
//    file, under the final name, and the temporary beside it; the source is
//    untouched, and the next run replaces the empty file as one from before;
//  - another program that removes the claim and puts its own file under the
//    name in the moment between the look and the rename has that file
//    replaced. The claim is held open until the rename, so its inode number
//    cannot pass to another file meanwhile and the look cannot mistake one.
#pragma once

namespace win32posix {

// Renames `temporary` in the open folder to `name` there unless `name`
// exists. 0 or an errno: EEXIST when the name is taken (or was taken from
// the claim meanwhile); `named` says whether `name` holds the temporary's
// file now, which it may even when an old name could not go.
int placeWithoutReplacing(int folder, const char* temporary, const char* name, bool& named);

}  // namespace win32posix
