#pragma once

#include "base/FileFailure.h"
#include "base/ReplacementFile.h"

#include <memory>
#include <string>
#include <vector>

namespace snipora {

// Many new files that appear together: none takes its name until every one is complete.
//
//     ReplacementSet set;
//     ReplacementFile* piece = set.Add(name, why);  // null: why tells the reason
//     piece->Output().Write(bytes, n);              // raises WriteError
//     if (!set.Commit(why, failedName)) ...         // no new name appears, nothing is changed
//
// Destroying the set uncommitted discards every new file.
//
// What Commit promises: every file's bytes are written out before the first name changes, so
// a full disk or a failed write leaves everything as it was. The names then change one after
// the other; when one cannot change, those already changed are undone: a name that did not
// exist is removed again, and an existing file, kept under a second hard link meanwhile, takes
// its name back with its bytes, mode and owner. TERM, INT and HUP wait until the renames are
// done, so they leave the whole set or none of it. A process killed (KILL) during them leaves
// the names changed so far, and each replaced file's old bytes under a hidden name
// ".snipora-keep-*" beside it; a file system without hard links cannot keep them, so there an
// existing name is not replaced at all.
class ReplacementSet {
public:
    ReplacementSet() = default;
    ~ReplacementSet();
    ReplacementSet(const ReplacementSet&) = delete;
    ReplacementSet& operator=(const ReplacementSet&) = delete;

    ReplacementFile* Add(const std::string& target, FileFailure& failure);
    // False when any file cannot be finished or take its name: failure tells why and
    // failedTarget which name.
    bool Commit(FileFailure& failure, std::string& failedTarget);

private:
    struct Member {
        std::string target;
        std::unique_ptr<ReplacementFile> file;
        std::string resolved; // where the bytes end up, links followed
        std::string kept;     // second name of the file it replaces; empty when none
        bool existed = false;
        bool committed = false;
        bool stranded = false; // the old file could not take its name back: keep its copy
    };
    bool KeepExisting(Member& member, FileFailure& failure);
    void Undo();
    void DropKeptFiles();

    std::vector<Member> members;
};

} // namespace snipora
