#include "engine/Clip.h"
#include "engine/Id3v1Tag.h"
#include "engine/OrvoMp3.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

TId3v1Tag NewTag() {
    TId3v1Tag tag{};
    std::memcpy(tag.Marker, "TAG", 3);
    std::memcpy(tag.Title, "Clip", 4);
    tag.Genre = 255;
    return tag;
}

class ClipSafety : public testing::Test {
protected:
    void SetUp() override {
        engine.LoadFile(WriteFile(Source(), source));
        ASSERT_TRUE(engine.Info.IsMp3);
    }

    bool Save(const std::string& outName) {
        return engine.SaveClip(0, 100000, outName, NewTag(), bytesWritten, clipMs);
    }

    std::string Source() const { return dir / "source.mp3"; }
    std::vector<std::string> FolderEntries() const { return dir.Names(); }

    TempFolder dir;
    const Bytes source = Frames(Mpeg1At44k, 300);
    TOrvoMP3 engine;
    std::int64_t bytesWritten = 0;
    std::int64_t clipMs = 0;
};

// Makes writes past a few kilobytes fail, as a full disk does.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &saved);
        rlimit limited = saved;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &saved); }

private:
    rlimit saved{};
};

TEST_F(ClipSafety, FailedWriteLeavesTheExistingOutputAndNoTemporaryFile) {
    const Bytes previous = Text("the user's earlier clip");
    WriteFile(dir / "clip.mp3", previous);
    {
        FileSizeLimit limit(4096);
        EXPECT_THROW(Save(dir / "clip.mp3"), std::system_error);
    }
    EXPECT_EQ(engine.LastSaveFailure().kind, snipora::FileFailure::Kind::WriteError);
    EXPECT_EQ(engine.LastSaveFailure().error, EFBIG);
    EXPECT_EQ(ReadFile(dir / "clip.mp3"), previous);
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"clip.mp3", "source.mp3"}));
}

struct stat StatOf(const std::string& name) {
    struct stat st {};
    EXPECT_EQ(::lstat(name.c_str(), &st), 0) << name;
    return st;
}

// A replaced file must not become readable by more people than before.
TEST_F(ClipSafety, ReplacedOutputKeepsItsModeOwnerAndGroup) {
    const bool root = ::geteuid() == 0;
    const std::string out = WriteFile(dir / "clip.mp3", Text("old"));
    ::chmod(out.c_str(), 0600);
    if (root) {
        ASSERT_EQ(::chown(out.c_str(), 4321, 4322), 0);
    }
    const mode_t saved = ::umask(022);
    const bool replaced = Save(out);
    const bool created = Save(dir / "new.mp3");
    ::umask(saved);
    ASSERT_TRUE(replaced);
    ASSERT_TRUE(created);
    const struct stat st = StatOf(out);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    if (root) {
        EXPECT_EQ(st.st_uid, 4321u);
        EXPECT_EQ(st.st_gid, 4322u);
    }
    EXPECT_EQ(ReadFile(out).size(), source.size() + 128);
    EXPECT_EQ(StatOf(dir / "new.mp3").st_mode & 07777, 0644u) << "a new file takes the umask";
}

// Devices, FIFOs and sockets are not files to replace: they stay what they were.
TEST_F(ClipSafety, SpecialFilesAreNeverReplaced) {
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketName = dir / "socket";
    ASSERT_LT(socketName.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketName.c_str());
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    std::vector<std::pair<std::string, mode_t>> nodes = {{"fifo", S_IFIFO}, {"socket", S_IFSOCK}};
    // The same device /dev/full is, where the system allows making one.
    if (::mknod((dir / "full").c_str(), S_IFCHR | 0666, ::makedev(1, 7)) == 0)
        nodes.push_back({"full", S_IFCHR});
    for (const auto& [name, type] : nodes) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Save(dir / name));
        EXPECT_EQ(engine.LastSaveFailure().kind, snipora::FileFailure::Kind::NotRegularFile);
        EXPECT_EQ(StatOf(dir / name).st_mode & S_IFMT, type);
    }
    ::close(sock);
    EXPECT_EQ(FolderEntries().size(), nodes.size() + 1) << "no new file beside them";
}

// The new clip is an unnamed file until it is complete, so a process killed while writing it
// leaves nothing behind: here the kernel kills it for writing past its file size limit.
TEST_F(ClipSafety, KilledWriteLeavesNothingBehind) {
    const Bytes previous = Text("the user's earlier clip");
    const std::string out = WriteFile(dir / "clip.mp3", previous);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        const rlimit noCore{0, 0}, small{4096, 4096};
        ::setrlimit(RLIMIT_CORE, &noCore);
        ::setrlimit(RLIMIT_FSIZE, &small);
        Save(out);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    EXPECT_EQ(ReadFile(out), previous);
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"clip.mp3", "source.mp3"}));
}

// A link named as the output keeps pointing where it did; the file there takes the clip, also
// when it does not exist yet.
TEST_F(ClipSafety, LinksAreFollowed) {
    fs::create_directory(dir / "real");
    WriteFile(dir / "real/old.mp3", Text("old"));
    fs::create_symlink("real/old.mp3", dir / "link.mp3");
    fs::create_symlink(dir / "real/new.mp3", dir / "dangling.mp3");
    for (const char* name : {"link.mp3", "dangling.mp3"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Save(dir / name)) << engine.LastSaveFailure().Text();
        EXPECT_TRUE(fs::is_symlink(dir / name));
        EXPECT_EQ(ReadFile(dir / name).size(), source.size() + 128);
    }
    EXPECT_EQ(ReadFile(dir / "real/new.mp3").size(), source.size() + 128);
}

// Names up to the file system's limit of 255 bytes work whatever the temporary file needs.
TEST_F(ClipSafety, LongestNamesWork) {
    for (const std::size_t length : {242u, 250u, 255u}) {
        const std::string name = std::string(length - 4, 'n') + ".mp3";
        SCOPED_TRACE(length);
        ASSERT_TRUE(Save(dir / name)) << engine.LastSaveFailure().Text();
        EXPECT_EQ(ReadFile(dir / name).size(), source.size() + 128);
        fs::remove(dir / name);
    }
}

TEST_F(ClipSafety, OutputThatCannotBeCreatedIsFalseWithoutAnError) {
    fs::create_directory(dir / "folder");
    const std::string names[] = {dir / "no-such-folder/clip.mp3", dir / "folder", "",
                                 dir / "folder/"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Save(name));
    }
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"folder", "source.mp3"}));
    EXPECT_TRUE(fs::is_empty(dir / "folder"));
}

// Write-protected even for root, as the settings file always was.
TEST_F(ClipSafety, ReadOnlyOutputIsLeftAlone) {
    const Bytes previous = Text("kept");
    const std::string out = WriteFile(dir / "clip.mp3", previous);
    fs::permissions(out, fs::perms::owner_read);
    EXPECT_FALSE(Save(out));
    EXPECT_EQ(engine.LastSaveFailure().kind, snipora::FileFailure::Kind::WriteProtected);
    EXPECT_EQ(ReadFile(out), previous);
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"clip.mp3", "source.mp3"}));
}

// The reason names what is at fault: the folder, the file, or the source.
TEST_F(ClipSafety, TellsWhyNothingWasWritten) {
    using Kind = snipora::FileFailure::Kind;
    WriteFile(dir / "plain", Text("a file, not a folder"));
    fs::create_directory(dir / "folder");
    const struct {
        std::string out;
        Kind kind;
        std::string about;
    } cases[] = {
        {dir / "missing/clip.mp3", Kind::NoFolder, dir / "missing"},
        {dir / "plain/clip.mp3", Kind::NoFolder, dir / "plain"},
        {dir / "folder", Kind::IsFolder, ""},
        {dir / "folder/", Kind::IsFolder, ""},
        {"", Kind::NoFileName, ""},
        {Source(), Kind::SameFile, ""},
        {dir / (std::string(256, 'n')), Kind::NameTooLong, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.out);
        EXPECT_FALSE(Save(c.out));
        EXPECT_EQ(engine.LastSaveFailure().kind, c.kind) << engine.LastSaveFailure().Text();
        EXPECT_EQ(engine.LastSaveFailure().about, c.about);
    }
}

// Only a process that ignores permissions may write in a folder without write permission.
TEST_F(ClipSafety, BlamesAFolderWithoutWritePermission) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write in any folder";
    fs::create_directory(dir / "locked");
    fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(Save(dir / "locked/clip.mp3"));
    EXPECT_EQ(engine.LastSaveFailure().kind, snipora::FileFailure::Kind::FolderNotWritable);
    fs::permissions(dir / "locked", fs::perms::owner_all);
}

// A file mounted over the output name cannot be renamed over; that is no fault of the folder.
TEST_F(ClipSafety, BlamesAMountOnTheOutputName) {
    const Bytes previous = Text("mounted here");
    const std::string out = WriteFile(dir / "clip.mp3", previous);
    const std::string other = WriteFile(dir / "other.mp3", Text("other"));
    if (::mount(other.c_str(), out.c_str(), nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "cannot bind-mount here: " << std::strerror(errno);
    EXPECT_FALSE(Save(out));
    EXPECT_EQ(engine.LastSaveFailure().kind, snipora::FileFailure::Kind::MountPoint)
        << engine.LastSaveFailure().Text();
    ::umount2(out.c_str(), MNT_DETACH);
    EXPECT_EQ(ReadFile(out), previous);
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"clip.mp3", "other.mp3", "source.mp3"}));
}

// Arbitrary files may hold only padding after a first 0xFF byte: snipora-cut must not pass off
// an empty file as a clip.
TEST_F(ClipSafety, RangeWithoutAudioWritesNothingWhenAudioIsRequired) {
    const std::string out = dir / "clip.mp3";
    const struct {
        const char* name;
        Bytes source;
        std::int32_t start, end;
    } cases[] = {
        {"start past the audio", source, 100000, 200000},
        {"empty range", source, 1000, 1000},
        {"0xFF bytes only", Bytes(5000, 0xFF), 0, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine.LoadFile(WriteFile(dir / "source.mp3", c.source));
        snipora::ClipRequest request;
        request.source = dir / "source.mp3";
        request.start = {c.start, false};
        request.end = snipora::CutPoint{c.end, false};
        request.id3v1 = snipora::EncodeId3v1Tag(NewTag());
        request.output = snipora::ClipOutput::File(out);
        EXPECT_EQ(snipora::MakeClip(request).failure.kind, snipora::FileFailure::Kind::NoAudio);
        EXPECT_FALSE(fs::exists(out));
        // The window's Save still writes the design's empty, tagged clip.
        EXPECT_TRUE(engine.SaveClip(c.start, c.end, out, NewTag(), bytesWritten, clipMs));
        EXPECT_EQ(ReadFile(out).size(), 128u);
        fs::remove(out);
    }
}

TEST_F(ClipSafety, SourceIsNeverTheOutputUnderAnyName) {
    fs::create_directory(dir / "sub");
    fs::create_symlink(Source(), dir / "link.mp3");
    fs::create_hard_link(Source(), dir / "hard.mp3");
    const std::string names[] = {Source(), dir / "sub/../source.mp3", dir / "link.mp3",
                                 dir / "hard.mp3"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Save(name));
        EXPECT_EQ(ReadFile(Source()), source);
    }
    EXPECT_EQ(FolderEntries(),
              (std::vector<std::string>{"hard.mp3", "link.mp3", "source.mp3", "sub"}));
}

TEST_F(ClipSafety, NothingIsWrittenWithoutAReadableSource) {
    using Kind = snipora::FileFailure::Kind;
    const std::string out = dir / "clip.mp3";
    fs::remove(Source());
    EXPECT_FALSE(Save(out));
    EXPECT_EQ(engine.LastSaveFailure().kind, Kind::SourceGone);
    // A source that exists but cannot be read is an error, not a quiet false.
    fs::create_directory(Source());
    EXPECT_THROW(Save(out), std::system_error);
    EXPECT_EQ(engine.LastSaveFailure().kind, Kind::ReadError);
    EXPECT_FALSE(fs::exists(out));

    engine.LoadFile(WriteFile(dir / "text.txt", Text("not audio")));
    EXPECT_FALSE(Save(out));
    EXPECT_EQ(engine.LastSaveFailure().kind, Kind::NotMp3);
    EXPECT_FALSE(fs::exists(out));
}

// A frame that runs past the end of the audio is a cut-off frame, not audio: the clip stops
// before it and still gets its tag, and the playing time does not count it.
TEST(CutOffFrame, EndsTheAudio) {
    const Bytes audio = Frames(Mpeg1At44k, 3);
    Bytes partial = Frame(Mpeg1At44k, 3);
    partial.resize(200);
    const struct {
        const char* name;
        Bytes source;
    } cases[] = {
        {"truncated file", Concat({audio, partial})},
        {"frame running into the ID3v1 tag", Concat({audio, partial, Id3v1Tag("x", 0, 1, 1)})},
        {"frame running into the APE footer", Concat({audio, partial, ApeFooter()})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        TOrvoMP3 engine(WriteFile(dir / "source.mp3", c.source));
        EXPECT_EQ(engine.Info.Duration, 78);
        std::int64_t bytesWritten = 0, clipMs = 0;
        ASSERT_TRUE(engine.SaveClip(0, 100000, dir / "clip.mp3", NewTag(), bytesWritten, clipMs));
        const Bytes clip = ReadFile(dir / "clip.mp3");
        EXPECT_EQ(Bytes(clip.begin(), clip.end() - 128), audio);
        EXPECT_EQ(Bytes(clip.end() - 128, clip.end() - 124), Text("TAGC"));
        EXPECT_EQ(bytesWritten, static_cast<std::int64_t>(audio.size()));
        EXPECT_EQ(clipMs, 78);
    }
}

} // namespace
