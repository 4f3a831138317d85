// The label file as a file: text mode, streaming, and every kind of name that
// is not a readable regular file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "LabelExpect.h"
#include "ScratchDir.h"
#include "model/ReadLabelFile.h"

namespace {

const std::filesystem::path kFixtures = std::filesystem::path(CVS_SOURCE_DIR) / "tests/model/labels";

void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

struct FileCase {
    const char* name;
    // Returns the label file name to read; may create it in `dir`.
    std::function<std::string(const std::filesystem::path& dir)> make;
    std::string address;
    std::vector<ChannelExpect> changed;
    const char* problem = nullptr;  // why the file is not read, as /d says it
};

const FileCase kCases[] = {
    {"CrLfLines",
     [](auto&) { return (kFixtures / "crlf.lbl").string(); },
     "GPIB-VXI0::72::INSTR",
     {{0, "Pump", "Off", "On"}, {12, "Heater", "Idle", "Run"}}},
    {"SectionsOfABench",
     [](auto&) { return (kFixtures / "bench.lbl").string(); },
     "GPIB-VXI0::72::INSTR",
     {{0, "Pump", "Off", "On"}, {12, "Heater", "Idle", "Run"}}},
    // A CR not followed by an LF is an ordinary character: here it spoils the
    // first section name.
    {"LoneCrIsKept",
     [](auto&) { return (kFixtures / "lone-cr.lbl").string(); },
     "Addr Unknown",
     {{2, "kept", "NC", "NO"}}},
    {"MissingFile",
     [](auto&) { return (kFixtures / "missing.lbl").string(); },
     "Addr Unknown",
     {},
     "No such file or directory"},
    {"EmptyName", [](auto&) { return std::string(); }, "Addr Unknown", {}, "no file name"},
    {"Directory", [](auto&) { return kFixtures.string(); }, "Addr Unknown", {}, "a directory, not a regular file"},
    {"EmptyFile",
     [](const std::filesystem::path& dir) {
         WriteFile(dir / "empty.lbl", "");
         return (dir / "empty.lbl").string();
     },
     "Addr Unknown",
     {}},
    {"BinaryGarbage",
     [](const std::filesystem::path& dir) {
         std::string bytes;
         for (unsigned i = 0; i < 200000; ++i)
             bytes.push_back(char((i * 2654435761u) >> 24));  // every byte value, NUL included
         // The garbage may open sections for other cards: "[]" ends them.
         WriteFile(dir / "garbage.lbl", bytes + "\n[]\nCHAN9[tail]\n");
         return (dir / "garbage.lbl").string();
     },
     "Addr Unknown",
     {{9, "tail", "NC", "NO"}}},
    // 100 MB in one line, then a definition: read to the end in bounded memory.
    {"HugeEndlessLine",
     [](const std::filesystem::path& dir) {
         const auto path = dir / "huge.lbl";
         std::ofstream out(path, std::ios::binary);
         const std::string block(1 << 20, 'x');
         out << "CHAN8[";
         for (int i = 0; i < 100; ++i)
             out << block;
         out << "\nCHAN7[end]\n";
         return path.string();
     },
     "Addr Unknown",
     {{7, "end", "NC", "NO"}, {8, "xxxxxxx", "NC", "NO"}}},
};

void PrintTo(const FileCase& c, std::ostream* os)
{
    *os << c.name;
}

class LabelFile : public testing::TestWithParam<FileCase> {};

TEST_P(LabelFile, ReadsWhatItCanAndOtherwiseKeepsTheDefaults)
{
    const FileCase& c = GetParam();
    ScratchDir dir;
    ASSERT_FALSE(dir.Path().empty());
    ChannelLabelTable labels = Defaults();
    const std::string name = c.make(dir.Path());
    ReadLabelFile(name, c.address, labels);
    ExpectLabels(labels, c.changed);
    EXPECT_EQ(LabelFileProblem(name), c.problem ? std::optional<std::string>(c.problem) : std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Files, LabelFile, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

// Reads `path` into a default table as an unprivileged user, and returns
// why not when that cannot be arranged. Root reads any file, so as root the
// read runs in a child that has given up root for "nobody", as setpriv
// would; the child sends the table back through a pipe.
std::string ReadUnprivileged(const std::filesystem::path& path, ChannelLabelTable& labels)
{
    if (::geteuid() != 0) {
        if (::access(path.c_str(), R_OK) == 0)
            return "the file stays readable for this user";
        ReadLabelFile(path.string(), "Addr Unknown", labels);
        return {};
    }
    const passwd* nobody = ::getpwnam("nobody");
    const uid_t uid = nobody ? nobody->pw_uid : 65534;
    const gid_t gid = nobody ? nobody->pw_gid : 65534;
    int fds[2];
    if (::pipe(fds) != 0)
        return std::string("no pipe: ") + std::strerror(errno);
    const pid_t child = ::fork();
    if (child < 0)
        return std::string("no child process: ") + std::strerror(errno);
    if (child == 0) {
        ::close(fds[0]);
        std::string reply;
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) {
            reply = std::string("S") + "cannot become an unprivileged user: " + std::strerror(errno);
        } else if (::access(path.c_str(), R_OK) == 0) {
            reply = "Sthe file stays readable after giving up root";
        } else {
            ReadLabelFile(path.string(), "Addr Unknown", labels);
            reply = "R" + std::string(reinterpret_cast<const char*>(&labels), sizeof labels);
        }
        for (std::size_t done = 0; done < reply.size();) {
            const ssize_t n = ::write(fds[1], reply.data() + done, reply.size() - done);
            if (n <= 0)
                break;
            done += std::size_t(n);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string reply;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        reply.append(buffer, std::size_t(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (reply.empty() || (reply[0] == 'R' && reply.size() != 1 + sizeof labels))
        return "the unprivileged child sent no result";
    if (reply[0] == 'S')
        return reply.substr(1);
    std::memcpy(&labels, reply.data() + 1, sizeof labels);
    return {};
}

// A file the user may not read keeps the defaults, and nothing breaks.
TEST(LabelFileUnreadable, KeepsTheDefaults)
{
    ScratchDir dir;
    ASSERT_FALSE(dir.Path().empty());
    const auto path = dir.Path() / "locked.lbl";
    WriteFile(path, "CHAN1[a]\n");
    std::filesystem::permissions(path, std::filesystem::perms::none);
    // The folder itself stays searchable, so only the file's own mode refuses.
    std::filesystem::permissions(dir.Path(), std::filesystem::perms::owner_all | std::filesystem::perms::group_exec |
                                                 std::filesystem::perms::others_exec);
    ChannelLabelTable labels = Defaults();
    const std::string whyNot = ReadUnprivileged(path, labels);
    if (!whyNot.empty())
        GTEST_SKIP() << "no unreadable file to test with: " << whyNot;
    ExpectLabels(labels, {});
}

// A FIFO with no writer must not hold up start-up. If the read blocks, a
// writer is attached to release it so the test fails instead of hanging.
TEST(LabelFileFifo, IsTreatedAsMissingWithoutBlocking)
{
    ScratchDir dir;
    const auto fifo = dir.Path() / "fifo.lbl";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ChannelLabelTable labels = Defaults();
    auto reading = std::async(std::launch::async, [&] { ReadLabelFile(fifo.string(), "Addr Unknown", labels); });
    const bool finished = reading.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    if (!finished) {
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    }
    reading.wait();
    EXPECT_TRUE(finished) << "reading a FIFO blocked";
    ExpectLabels(labels, {});
    EXPECT_EQ(LabelFileProblem(fifo.string()), "a FIFO, not a regular file");
}

// A CR with no LF after it must survive a chunk boundary: the lone CR is
// placed at every offset around the usual buffer sizes.
TEST(LabelFileChunks, LoneCarriageReturnSurvivesChunkBoundaries)
{
    ScratchDir dir;
    const auto path = dir.Path() / "chunks.lbl";
    for (std::size_t boundary : {4096u, 8192u, 16384u, 65536u}) {
        for (std::size_t at = boundary - 2; at <= boundary + 1; ++at) {
            SCOPED_TRACE("CR at " + std::to_string(at));
            // Padding, then "[Ad" so the CR lands at offset `at`; the name
            // "Ad\rdr" must not match "Addr Unknown".
            WriteFile(path, std::string(at - 3, ' ') + "[Ad\rdr]\nCHAN1[lost]\n[]\nCHAN2[kept]\n");
            ChannelLabelTable labels = Defaults();
            ReadLabelFile(path.string(), "Addr Unknown", labels);
            ExpectLabels(labels, {{2, "kept", "NC", "NO"}});
        }
    }
}

}  // namespace

// A name given on the command line is read as given; only when that file is
// missing and its lower-cased form exists is that one read.
struct NameCase {
    const char* name;
    std::vector<std::string> files;  // in the scratch folder
    std::string given, read;
};

class LabelFileNames : public testing::TestWithParam<NameCase> {};

TEST_P(LabelFileNames, AsGivenElseLowerCased)
{
    const NameCase& c = GetParam();
    ScratchDir dir;
    ASSERT_FALSE(dir.Path().empty());
    for (const std::string& file : c.files)
        WriteFile(dir.Path() / file, "CHAN1[a]\n");
    // Names relative to the current folder, as the program reads them: the
    // scratch folder's own name has capitals of its own.
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    const std::string read = LabelFileToRead(c.given);
    std::filesystem::current_path(before);
    EXPECT_EQ(read, c.read);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LabelFileNames,
    testing::Values(NameCase{"AsGiven", {"Labels7.lbl"}, "Labels7.lbl", "Labels7.lbl"},
                    NameCase{"LowerCasedWhenOnlyThatExists", {"labels7.lbl"}, "Labels7.lbl", "labels7.lbl"},
                    NameCase{"AsGivenWinsOverLowerCased", {"Labels7.lbl", "labels7.lbl"}, "Labels7.lbl", "Labels7.lbl"},
                    NameCase{"NeitherKeepsTheName", {}, "Labels7.lbl", "Labels7.lbl"},
                    NameCase{"OtherCaseIsNotSearched", {"LABELS7.lbl"}, "Labels7.lbl", "Labels7.lbl"}),
    [](const auto& info) { return std::string(info.param.name); });
