#include "base/ReplacementSet.h"

#include "base/ResolveLinks.h"
#include "base/TemporaryNames.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace snipora {
namespace {

std::string KeepName(const std::string& resolved) {
    std::random_device random;
    const auto value = (static_cast<unsigned long long>(random()) << 32) | random();
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, "%016llx", value);
    const std::filesystem::path path(resolved);
    return (path.parent_path() / (".snipora-keep-" + std::string(suffix))).string();
}

} // namespace

ReplacementSet::~ReplacementSet() {
    Undo();
    DropKeptFiles();
}

ReplacementFile* ReplacementSet::Add(const std::string& target, FileFailure& failure) {
    auto file = ReplacementFile::Create(target, failure);
    if (!file)
        return nullptr;
    Member& member = members.emplace_back();
    member.target = target;
    member.file = std::move(file);
    return members.back().file.get();
}

bool ReplacementSet::KeepExisting(Member& member, FileFailure& failure) {
    member.resolved = ResolveLinks(member.target);
    struct stat st {};
    member.existed = ::lstat(member.resolved.c_str(), &st) == 0;
    // The replacement writer refuses anything but a regular file, with its own reason.
    if (!member.existed || !S_ISREG(st.st_mode))
        return true;
    for (;;) {
        std::string kept = KeepName(member.resolved);
        if (::link(member.resolved.c_str(), kept.c_str()) == 0) {
            member.kept = std::move(kept);
            return true;
        }
        if (errno != EEXIST) {
            failure = {FileFailure::Kind::CannotReplace, errno, {}};
            return false;
        }
    }
}

bool ReplacementSet::Commit(FileFailure& failure, std::string& failedTarget) {
    failure = {};
    for (Member& member : members) {
        try {
            member.file->Output().Flush();
        } catch (const WriteError& error) {
            failure = {FileFailure::Kind::WriteError, error.code().value(), {}};
            failedTarget = member.target;
            return false;
        }
    }
    // TERM, INT or HUP in the middle of the renames would leave part of the set under its
    // names: they wait until every name has changed or been changed back.
    const HeldSignals held;
    for (Member& member : members) {
        if (!KeepExisting(member, failure)) {
            failedTarget = member.target;
            DropKeptFiles();
            return false;
        }
    }
    for (Member& member : members) {
        bool done = false;
        try {
            done = member.file->Commit(failure);
        } catch (const WriteError& error) {
            failure = {FileFailure::Kind::WriteError, error.code().value(), {}};
        }
        if (!done) {
            failedTarget = member.target;
            Undo();
            DropKeptFiles();
            return false;
        }
        member.committed = true;
    }
    DropKeptFiles();
    members.clear();
    return true;
}

void ReplacementSet::Undo() {
    for (Member& member : members) {
        if (!member.committed)
            continue;
        if (!member.existed)
            ::unlink(member.resolved.c_str());
        // Where the old file cannot take its name back, its second name is all that is left
        // of it: that one stays.
        else if (::rename(member.kept.c_str(), member.resolved.c_str()) != 0)
            member.stranded = true;
        else
            member.kept.clear();
        member.committed = false;
    }
}

void ReplacementSet::DropKeptFiles() {
    for (Member& member : members) {
        if (!member.kept.empty() && !member.stranded)
            ::unlink(member.kept.c_str());
        member.kept.clear();
    }
}

} // namespace snipora
