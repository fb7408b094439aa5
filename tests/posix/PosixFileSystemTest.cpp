#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "posix/PosixFileSystem.h"
#include "support/Disk.h"

namespace morvidan::testing {
namespace {

namespace fs = std::filesystem;

const std::string name = "MORVIDAN.SCR";

class RealFiles : public ::testing::Test {
 protected:
  fs::path at(const std::string& file) const { return directory / file; }
  void put(const std::string& file, const std::string& bytes) const { testing::put(at(file), bytes); }

  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) names.push_back(entry.path().filename().string());
    return names;
  }

  TemporaryDirectory temporary{"morvidan-files"};
  const fs::path directory = temporary.path();
};

TEST_F(RealFiles, NewFileReplacesTheNameOnlyAtCommit) {
  put(name, "old");
  PosixFileSystem files(at(name));
  ASSERT_EQ(files.create(name), std::nullopt);
  ASSERT_EQ(files.write("\"AB\",\""), std::nullopt);
  ASSERT_EQ(files.write(std::string("\0\x1a\"\r\n", 5)), std::nullopt);
  ASSERT_EQ(files.flush(), std::nullopt);
  ASSERT_EQ(files.close(), std::nullopt);
  EXPECT_EQ(contentOf(at(name)), "old");
  EXPECT_EQ(fs::path(files.temporaryPath()).parent_path(), directory) << "written beside the name";
  EXPECT_EQ(entries().size(), 2u);
  ASSERT_EQ(files.commit(), std::nullopt);
  EXPECT_EQ(contentOf(at(name)), std::string("\"AB\",\"\0\x1a\"\r\n", 11));
  EXPECT_EQ(entries(), std::vector<std::string>{name}) << "no temporary file is left";

  std::string bytes;
  ASSERT_EQ(files.readAll(name, bytes), std::nullopt);
  EXPECT_EQ(bytes, contentOf(at(name)));
}

TEST_F(RealFiles, AbandonDropsTheNewFile) {
  put(name, "old");
  {
    PosixFileSystem files(at(name));
    ASSERT_EQ(files.create(name), std::nullopt);
    ASSERT_EQ(files.write("new"), std::nullopt);
    files.abandon();
    EXPECT_EQ(entries(), std::vector<std::string>{name});
    files.abandon();
    ASSERT_EQ(files.create(name), std::nullopt);
    ASSERT_EQ(files.write("new"), std::nullopt);
  }
  EXPECT_EQ(entries(), std::vector<std::string>{name}) << "going away drops an uncommitted file";
  EXPECT_EQ(contentOf(at(name)), "old");
}

// A first file: a file that is replaced keeps its own mode instead.
TEST_F(RealFiles, NewFileTakesTheUsersUmask) {
  const std::vector<std::pair<mode_t, fs::perms>> cases = {
      {022, fs::perms(0644)}, {077, fs::perms(0600)}, {002, fs::perms(0664)}};
  for (auto [mask, expected] : cases) {
    fs::remove(at(name));
    mode_t previous = ::umask(mask);
    PosixFileSystem files(at(name));
    bool saved = !files.create(name) && !files.close() && !files.commit();
    ::umask(previous);
    ASSERT_TRUE(saved);
    EXPECT_EQ(fs::status(at(name)).permissions() & fs::perms::all, expected) << std::oct << mask;
  }
}

// The link stays, and its target gets the new bytes from a file made beside it.
TEST_F(RealFiles, SymbolicLinkIsWrittenThrough) {
  fs::create_directory(at("elsewhere"));
  put("elsewhere/table", "old");
  fs::create_symlink("elsewhere/table", at(name));
  PosixFileSystem files(at(name));
  ASSERT_EQ(files.create(name), std::nullopt);
  EXPECT_EQ(fs::path(files.temporaryPath()).parent_path(), at("elsewhere"));
  ASSERT_EQ(files.write("new"), std::nullopt);
  ASSERT_EQ(files.close(), std::nullopt);
  ASSERT_EQ(files.commit(), std::nullopt);
  EXPECT_TRUE(fs::is_symlink(at(name)));
  EXPECT_EQ(contentOf(at("elsewhere/table")), "new");
  EXPECT_EQ(files.lockPath(), at("elsewhere/table.lock"));
}

// Mode kept whatever the umask; a file the player may not write is refused untouched.
TEST_F(RealFiles, ReplacedFileKeepsItsModeAndAReadOnlyOneIsRefused) {
  const mode_t previous = ::umask(022);
  for (fs::perms mode : {fs::perms(0600), fs::perms(0640), fs::perms(0664)}) {
    put(name, "old");
    fs::permissions(at(name), mode);
    PosixFileSystem files(at(name));
    ASSERT_TRUE(!files.create(name) && !files.write("new") && !files.close() && !files.commit());
    EXPECT_EQ(fs::status(at(name)).permissions() & fs::perms::all, mode);
    EXPECT_EQ(contentOf(at(name)), "new");
  }
  ::umask(previous);
}

TEST_F(RealFiles, ReadingWhatIsNotAPlainFileFails) {
  fs::create_directory(at("folder"));
  ASSERT_EQ(::mkfifo(at("pipe").c_str(), 0600), 0);
  put("plain", "x");
  fs::create_symlink("/dev/zero", at("zeros"));
  struct Case {
    fs::path file;
    ErrorCode error;
    fs::path named;  // in the failure's text: a link's target
  };
  const std::vector<Case> cases = {
      {at(name), ErrorCode::fileNotFound, at(name)},
      {directory / "missing" / name, ErrorCode::pathNotFound, directory / "missing" / name},
      {directory / "plain" / name, ErrorCode::pathNotFound, directory / "plain" / name},
      {at("folder"), ErrorCode::pathFileAccessError, at("folder")},
      {at("pipe"), ErrorCode::pathFileAccessError, at("pipe")},
      {at("zeros"), ErrorCode::pathFileAccessError, "/dev/zero"},
  };
  for (const auto& c : cases) {
    PosixFileSystem files(c.file);
    std::string bytes = "untouched";
    EXPECT_EQ(files.readAll(name, bytes), c.error) << c.file;
    EXPECT_EQ(bytes, "untouched");
    EXPECT_TRUE(files.lastFailure().starts_with("cannot read " + c.named.string() + ": ")) << files.lastFailure();
  }
}

// The table stands at the start; the rest is never a reason to refuse the file.
TEST_F(RealFiles, LongFileIsReadUpToTheLimit) {
  put(name, "table");
  fs::resize_file(at(name), 32 * 1024 * 1024);
  PosixFileSystem files(at(name));
  std::string bytes;
  ASSERT_EQ(files.readAll(name, bytes), std::nullopt);
  ASSERT_EQ(bytes.size(), FileSystem::readLimit);
  EXPECT_EQ(bytes.substr(0, 5), "table");
}

TEST_F(RealFiles, WritingWhereItCannotBeDone) {
  PosixFileSystem nowhere(directory / "missing" / name);
  EXPECT_EQ(nowhere.create(name), ErrorCode::pathNotFound);

  fs::create_directory(at(name));
  put(name + "/inside", "x");
  PosixFileSystem files(at(name));
  EXPECT_EQ(files.create(name), ErrorCode::pathFileAccessError);
  files.abandon();
  EXPECT_EQ(entries(), std::vector<std::string>{name});
  EXPECT_EQ(contentOf(at(name + "/inside")), "x");
}

// Root passes every permission check, so the check runs as an unprivileged child.
TEST_F(RealFiles, PermissionDenied) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to switch to an unprivileged user";
  put(name, "locked");
  fs::permissions(at(name), fs::perms::none);
  fs::permissions(directory, fs::perms(0555));
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    PosixFileSystem files(at(name));
    std::string bytes;
    bool refused = files.readAll(name, bytes) == ErrorCode::permissionDenied &&
                   files.create(name) == ErrorCode::permissionDenied;
    ::_exit(refused ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(entries(), std::vector<std::string>{name});
}

}  // namespace
}  // namespace morvidan::testing
