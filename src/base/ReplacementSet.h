#pragma once

#include "base/FileFailure.h"
#include "base/ReplacementFile.h"

#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace snipora {

// Many new files that appear together: none takes its name until every one is complete.
//
//     ReplacementSet set(ReplacementSet::Taken::Refused);
//     ReplacementFile* piece = set.Add(name, why);  // null: why tells the reason
//     piece->Output().Write(bytes, n);              // raises WriteError
//     if (!set.Commit(why, failedName)) ...         // no new name appears, nothing is changed
//
// Destroying the set uncommitted discards every new file.
//
// Each name is taken as a name in its folder: a symbolic link standing there is replaced
// itself, never the file it points to. Files are written one at a time: adding a file finishes
// the one added before, which then waits in a hidden folder ".snipora-XXXXXXXXXX" beside its
// name without holding a descriptor, so a set may hold any number of them; the pointer Add gave
// for it is no longer valid. TERM, INT and HUP remove the hidden folder before the process ends.
//
// What Commit promises: every file's bytes are written out before the first name changes, so
// a full disk or a failed write leaves everything as it was. The names then change one after
// the other; when one cannot change, those already changed are undone: a name that did not
// exist is removed again, and an existing file, kept under a second hard link meanwhile, takes
// its name back with its bytes, mode and owner. A name that another file takes while the set is
// written is never replaced where Taken::Refused was asked: Commit fails instead. TERM, INT and
// HUP wait until the renames are done, so they leave the whole set or none of it. A process
// killed (KILL) leaves the hidden folder with the files not yet renamed, and during the renames
// the names changed so far and each replaced file's old bytes under a hidden name
// ".snipora-keep-*" beside it; a file system without hard links cannot keep them, so there an
// existing name is not replaced at all.
class ReplacementSet {
public:
    // What becomes of a name that another file holds.
    enum class Taken { Replaced, Refused };

    ReplacementSet() = default;
    explicit ReplacementSet(Taken taken) : taken(taken) {}
    ~ReplacementSet();
    ReplacementSet(const ReplacementSet&) = delete;
    ReplacementSet& operator=(const ReplacementSet&) = delete;

    // Raises WriteError when the last bytes of the file added before cannot be written.
    ReplacementFile* Add(const std::string& target, FileFailure& failure);
    // False when any file cannot be finished or take its name: failure tells why and
    // failedTarget which name. Either way the set is empty afterwards.
    bool Commit(FileFailure& failure, std::string& failedTarget);

private:
    // A folder the set's files go to, with the hidden folder they wait in.
    struct Folder {
        int fd = -1;
        dev_t device = 0;
        ino_t inode = 0;
        std::string shownName;
        int waiting = -1;
        std::string waitingName;
        int ticket = -1; // of the hidden folder in the names removed on TERM, INT and HUP
        int files = 0;
    };
    struct Member {
        std::string target;
        std::size_t nameAt = 0; // where the name in its folder begins in target
        std::size_t folder = 0;
        int number = 0; // its name in the hidden folder
        dev_t device = 0;
        ino_t inode = 0;
        bool tookOwner = false;
        uid_t uid = 0;
        gid_t gid = 0;
        mode_t mode = 0;
        std::string kept; // second name of the file it replaces; empty when none
        bool existed = false;
        bool committed = false;
        bool stranded = false; // the old file could not take its name back: keep its copy
    };

    std::size_t FolderOf(const std::string& folderName, FileFailure& failure);
    void FinishOpenFile();
    bool Check(Member& member, FileFailure& failure);
    bool Place(Member& member, FileFailure& failure);
    // Leaves what a failed Commit leaves, or after a successful one removes what it no longer
    // needs.
    void Discard();
    void Undo();
    void DropKeptFiles();
    void RemoveWaitingFiles();

    Taken taken = Taken::Replaced;
    std::vector<Folder> folders;
    std::vector<Member> members;
    std::unique_ptr<ReplacementFile> open; // the last member's, while it is written
};

} // namespace snipora
