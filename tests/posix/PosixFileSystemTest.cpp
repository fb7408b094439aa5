#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "posix/PosixFileSystem.h"
#include "support/Disk.h"

namespace morvidan::testing {
namespace {

namespace fs = std::filesystem;

const std::string name = "MORVIDAN.SCR";
constexpr uid_t nobody = 65534;
constexpr gid_t nogroup = 65534;

// Root passes every permission check: what must hold for a player runs in a
// child that is nobody, its answer the exit status.
bool asNobody(const std::function<bool()>& check) {
  pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(nogroup) != 0 || ::setuid(nobody) != 0) ::_exit(2);
    ::_exit(check() ? 0 : 1);
  }
  int status = 0;
  return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool saved(PosixFileSystem& files, const std::string& bytes) {
  return !files.create(name) && !files.write(bytes) && !files.flush() && !files.close() && !files.commit();
}

struct stat statusOf(const fs::path& file) {
  struct stat status {};
  ::lstat(file.c_str(), &status);
  return status;
}

std::string attribute(const fs::path& file, const char* key) {
  std::string value(4096, '\0');
  ssize_t length = ::getxattr(file.c_str(), key, value.data(), value.size());
  return length < 0 ? "(none)" : value.substr(0, static_cast<std::size_t>(length));
}

// An access control list as the kernel stores it: a version, then entries
// of a tag, permissions and an id, sorted by tag.
std::string aclGranting(uid_t user) {
  std::string bytes;
  auto add32 = [&bytes](std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  auto entry = [&](std::uint16_t tag, std::uint16_t permissions, std::uint32_t id) {
    bytes += static_cast<char>(tag & 0xFF);
    bytes += static_cast<char>(tag >> 8);
    bytes += static_cast<char>(permissions & 0xFF);
    bytes += static_cast<char>(permissions >> 8);
    add32(id);
  };
  add32(2);
  constexpr std::uint32_t none = 0xFFFFFFFF;
  entry(0x01, 6, none);  // the owner: rw
  entry(0x02, 6, user);  // the user let in: rw
  entry(0x04, 4, none);  // the group: r
  entry(0x10, 6, none);  // the mask: rw
  entry(0x20, 4, none);  // others: r
  return bytes;
}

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

// The kernel's rule for links in a shared folder, followed by the game's own
// resolution too: another user's link in a sticky folder everybody may write
// is refused with one line naming it, and the file it points to is neither
// read nor written; the player's own link, the folder owner's, and any link
// in another folder are followed.
TEST_F(RealFiles, LinksAreFollowedOnlyWhereTheKernelWould) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to plant another user's link";
  struct Case {
    mode_t folderMode;
    uid_t linkOwner;
    bool followed;
  };
  const Case cases[] = {
      {01777, nobody, false}, {01777, 0, true}, {0777, nobody, true}, {01775, nobody, true}, {01777 & ~01000, nobody, true},
  };
  const fs::path victim = at("victim");
  for (const Case& c : cases) {
    fs::create_directory(at("shared"));
    ::chmod(at("shared").c_str(), c.folderMode);
    put("victim", "the victim's own file");
    fs::create_symlink(victim, at("shared") / name);
    ASSERT_EQ(::lchown((at("shared") / name).c_str(), c.linkOwner, nogroup), 0);
    PosixFileSystem files(at("shared") / name);
    std::string bytes;
    auto read = files.readAll(name, bytes);
    std::string refusal = files.lastFailure();
    bool written = saved(files, "table records");
    std::string shown = std::to_string(c.folderMode) + " " + std::to_string(c.linkOwner);
    EXPECT_EQ(!read, c.followed) << shown;
    EXPECT_EQ(written, c.followed) << shown;
    EXPECT_EQ(contentOf(victim), c.followed ? "table records" : "the victim's own file") << shown;
    EXPECT_TRUE(fs::is_symlink(at("shared") / name)) << shown;
    if (!c.followed) {
      EXPECT_EQ(read, ErrorCode::permissionDenied);
      EXPECT_EQ(refusal, "will not follow the link " + (at("shared") / name).string() +
                             ": it belongs to another user in a folder everybody may write");
      EXPECT_EQ(files.lock(name, {}), ErrorCode::permissionDenied) << shown;
      EXPECT_EQ(files.keepDamaged(name), ErrorCode::permissionDenied) << shown;
      EXPECT_FALSE(fs::exists(at("victim.lock"))) << shown;
      EXPECT_FALSE(fs::exists(at("victim.damaged"))) << shown;
    }
    fs::remove_all(at("shared"));
  }
}

// Whatever another program put at the lock's name, the lock neither hangs
// nor follows it: a FIFO, a directory, a link are refused at once.
TEST_F(RealFiles, ALockNameThatIsNoFileIsRefusedAtOnce) {
  put(name, "table");
  put("elsewhere", "another file");
  const std::vector<std::function<void(const fs::path&)>> plants = {
      [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0666), 0); },
      [](const fs::path& at) { fs::create_directory(at); },
      [this](const fs::path& at) { fs::create_symlink(this->at("elsewhere"), at); },
  };
  for (const auto& plant : plants) {
    fs::remove_all(at(name + ".lock"));
    plant(at(name + ".lock"));
    PosixFileSystem files(at(name));
    EXPECT_EQ(files.lock(name, {}), ErrorCode::pathFileAccessError) << files.lastFailure();
    EXPECT_TRUE(files.lastFailure().starts_with("cannot lock " + at(name + ".lock").string() + ": "))
        << files.lastFailure();
  }
  EXPECT_EQ(contentOf(at("elsewhere")), "another file");
}

// The lock is readable by all and in the table's group from the moment it
// has its name, whatever the umask: every player of a shared table can take it.
TEST_F(RealFiles, TheLockIsMadeForEveryPlayerOfTheTable) {
  put(name, "table");
  ASSERT_EQ(::chown(at(name).c_str(), ::geteuid(), nogroup), 0);
  const mode_t previous = ::umask(077);
  PosixFileSystem files(at(name));
  EXPECT_EQ(files.lock(name, {}), std::nullopt) << files.lastFailure();
  ::umask(previous);
  struct stat lock = statusOf(at(name + ".lock"));
  EXPECT_EQ(lock.st_mode & 07777, 0644u);
  EXPECT_EQ(lock.st_gid, nogroup);
  EXPECT_EQ(entries().size(), 2u) << "nothing else left beside the table";
  if (::geteuid() != 0) return;
  fs::permissions(directory, fs::perms(0755));
  files.unlock();
  EXPECT_TRUE(asNobody([this] {
    PosixFileSystem other(at(name));
    return !other.lock(name, {});
  }));
}

// Damage is kept by renaming the file: whole and at once whatever its size
// (a sparse gigabyte gains no data blocks); the table that replaces it takes
// its mode and group.
TEST_F(RealFiles, DamageIsKeptByRenamingTheFile) {
  put(name, "damaged");
  fs::resize_file(at(name), std::uintmax_t{1} << 30);
  fs::permissions(at(name), fs::perms(0640));
  ASSERT_EQ(::chown(at(name).c_str(), ::geteuid(), nogroup), 0);
  struct stat before = statusOf(at(name));
  PosixFileSystem files(at(name));
  ASSERT_EQ(files.keepDamaged(name), std::nullopt) << files.lastFailure();
  struct stat kept = statusOf(at(name + ".damaged"));
  EXPECT_EQ(kept.st_ino, before.st_ino);
  EXPECT_EQ(kept.st_blocks, before.st_blocks);
  EXPECT_EQ(kept.st_size, before.st_size);
  EXPECT_FALSE(fs::exists(at(name)));
  ASSERT_TRUE(saved(files, "defaults"));
  struct stat table = statusOf(at(name));
  EXPECT_EQ(table.st_mode & 07777, 0640u);
  EXPECT_EQ(table.st_gid, nogroup);
  EXPECT_EQ(contentOf(at(name)), "defaults");
}

// Another user's table in a sticky folder cannot be renamed: its start (as
// much as is ever read) is copied instead, and it is rewritten in place.
TEST_F(RealFiles, ADamagedFileThatCannotBeRenamedIsCopiedAsFarAsItIsRead) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to be another user";
  fs::permissions(directory, fs::perms(01777));
  std::string noise(3 * FileSystem::readLimit, 'x');
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>(i * 7 % 251);
  put(name, noise);
  fs::permissions(at(name), fs::perms(0666));
  EXPECT_TRUE(asNobody([this] {
    PosixFileSystem files(at(name));
    return !files.keepDamaged(name) && saved(files, "defaults");
  }));
  EXPECT_EQ(contentOf(at(name + ".damaged")), noise.substr(0, FileSystem::readLimit));
  EXPECT_EQ(contentOf(at(name)), "defaults");
  EXPECT_EQ(statusOf(at(name)).st_uid, 0u) << "rewritten in place, still its owner's";
}

// The new file takes the table's access control list and extended
// attributes before it takes its name: the user the list lets in can still
// write it, and the group gains nothing.
TEST_F(RealFiles, ASaveKeepsTheAccessListAndTheExtendedAttributes) {
  put(name, "old");
  fs::permissions(at(name), fs::perms(0644));
  const std::string acl = aclGranting(nobody);
  ASSERT_EQ(::setxattr(at(name).c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0), 0);
  ASSERT_EQ(::setxattr(at(name).c_str(), "user.origin", "shared", 6, 0), 0);
  struct stat before = statusOf(at(name));
  PosixFileSystem files(at(name));
  ASSERT_TRUE(saved(files, "new"));
  struct stat after = statusOf(at(name));
  EXPECT_NE(after.st_ino, before.st_ino) << "a new file in its place";
  EXPECT_EQ(attribute(at(name), "system.posix_acl_access"), acl);
  EXPECT_EQ(attribute(at(name), "user.origin"), "shared");
  EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
  if (::geteuid() != 0) return;
  fs::permissions(directory, fs::perms(0777));
  EXPECT_TRUE(asNobody([this] {
    PosixFileSystem other(at(name));
    return saved(other, "by the user let in");
  }));
  EXPECT_EQ(contentOf(at(name)), "by the user let in");
  EXPECT_EQ(attribute(at(name), "system.posix_acl_access"), acl);
}

// In place the new records go over the old ones before the file is cut to
// their length: a shorter table leaves nothing of the old one behind.
TEST_F(RealFiles, InPlaceTheFileIsCutToTheNewRecords) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to be another user";
  put(name, std::string(500, 'o'));
  fs::permissions(at(name), fs::perms(0666));
  fs::permissions(directory, fs::perms(0555));
  EXPECT_TRUE(asNobody([this] {
    PosixFileSystem files(at(name));
    return saved(files, "short");
  }));
  EXPECT_EQ(contentOf(at(name)), "short");
  EXPECT_EQ(entries(), std::vector<std::string>{name});
}

}  // namespace
}  // namespace morvidan::testing
