/*
 * Writes user-named files. A whole text, or an output written piece by piece, goes to a fresh
 * temporary beside the final file, is synced and is renamed over it. A recording from
 * openOutputStream is truncated and written in place. The piece-by-piece order is beginOutput,
 * then writeWhole on file.fd, then finishOutput, or abandonOutput to leave the target as it was.
 * Failure paths save errno before cleanup so the caller sees the first cause.
 */
#include "settings/file_writing.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <vector>

void failWritesPastTheFileSizeLimit() { std::signal(SIGXFSZ, SIG_IGN); }

mode_t usualMode() {
    // umask can only be read by setting it, so it is set to 0 and restored at once; a mask of 022
    // gives 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

bool writeWhole(int fd, const std::string& text) {
    for (size_t done = 0; done < text.size();) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        // A signal that arrives before any byte is written is retried; a short write just advances
        // done, and the rest is written next time round.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Closing reports errors that a write on some file systems only queues;
// errno keeps the first failure.
static bool closeAfter(int fd, bool written) {
    const int error = errno;
    // After a failed write, close's result is ignored and the saved errno is restored. After a
    // good write, a failing close decides the result, with its own errno.
    if (close(fd) != 0 && written) return false;
    errno = error;
    return written;
}

// A fresh file from `pattern` (ending in XXXXXX) with the given permissions
// (mkstemp makes it private); -1 with errno set and nothing left behind.
static int makeTemporary(std::vector<char>& name, const std::string& pattern, mode_t mode) {
    name.assign(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    // mkstemp makes the file 0600, and fchmod gives it the requested mode; if fchmod fails, the
    // new file is closed and removed.
    if (fd < 0 || fchmod(fd, mode) == 0) return fd;
    const int error = errno;
    close(fd);
    unlink(name.data());
    errno = error;
    return -1;
}

bool writeTemporary(const std::string& pattern, const std::string& text, mode_t mode, std::string& temporary) {
    std::vector<char> name;
    const int fd = makeTemporary(name, pattern, mode);
    if (fd < 0) return false;
    // The data is synced before replaceAtomically renames, so it reaches the disk before the name
    // points at it.
    const bool written = writeWhole(fd, text) && fsync(fd) == 0;
    if (closeAfter(fd, written)) {
        temporary = name.data();
        return true;
    }
    const int error = errno;
    unlink(name.data());
    errno = error;
    return false;
}

bool replaceAtomically(const std::string& path, const std::string& text, mode_t mode) {
    std::string temporary;
    // The temporary lies in the same folder as path, so the rename stays within one file system
    // and replaces path in one step.
    if (!writeTemporary(path + ".XXXXXX", text, mode, temporary)) return false;
    if (std::rename(temporary.c_str(), path.c_str()) == 0) return true;
    const int error = errno;
    unlink(temporary.c_str());
    errno = error;
    return false;
}

// The file a chain of symbolic links finally names (the path itself when it
// is no link); "" with errno set for a loop or a link that cannot be read.
static std::string followLinks(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info;
        // A missing path is no link either, so a file still to be made is returned as named.
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
        char target[PATH_MAX];
        const ssize_t n = readlink(path.c_str(), target, sizeof target);
        if (n < 0) return "";
        std::string next(target, static_cast<size_t>(n));
        const std::string::size_type slash = path.rfind('/');
        // A relative link target counts from the link's folder: out/a.txt pointing at b.txt
        // continues with out/b.txt.
        if (next[0] != '/' && slash != std::string::npos) next = path.substr(0, slash + 1) + next;
        path = next;
    }
    errno = ELOOP;
    return "";
}

bool userMayWrite(const std::string& path) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0 || access(path.c_str(), W_OK) != 0) return false;
    // access always succeeds for root, so root is refused where no write bit is set: a 0444 file
    // gives EACCES.
    if (geteuid() != 0 || (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0) return true;
    errno = EACCES;
    return false;
}

static std::string folderOf(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    // a.txt gives ".", /a.txt gives "/", and x/a.txt gives "x".
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string beginOutput(const std::string& path, OtherFiles others, OutputFile& file) {
    file = OutputFile{};
    struct stat info;
    const bool exists = stat(path.c_str(), &info) == 0;
    if (exists && S_ISDIR(info.st_mode)) return std::strerror(EISDIR);
    // A pipe or device is written where it is, opened through the links as
    // the system resolves them: /dev/stdout reaches its pipe through a link
    // that names no path.
    if (exists && !S_ISREG(info.st_mode)) {
        if (others == OtherFiles::Refused) return "not a regular file";
        if (userMayWrite(path)) file.fd = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        file.path = path;
        return file.fd >= 0 ? "" : std::strerror(errno);
    }
    // A regular or new file is written beside the file the links end at and
    // renamed into place.
    const std::string target = followLinks(path);
    if (target.empty()) return std::strerror(errno);
    if (!userMayWrite(folderOf(target)) || (exists && !userMayWrite(target))) return std::strerror(errno);
    std::vector<char> name;
    // stat followed the links, so info holds the target's permissions, which the replacement
    // keeps; a new file gets usualMode.
    file.fd = makeTemporary(name, target + ".XXXXXX", exists ? info.st_mode & 07777 : usualMode());
    if (file.fd < 0) return std::strerror(errno);
    file.path = target;
    file.temporary = name.data();
    return "";
}

std::string finishOutput(OutputFile& file) {
    const bool inPlace = file.temporary.empty();
    // Only a temporary is synced; a pipe or device written in place is just closed.
    const bool written = closeAfter(file.fd, inPlace || fsync(file.fd) == 0);
    // The descriptor is cleared first, so abandonOutput below does not close it a second time.
    file.fd = -1;
    if (written && (inPlace || std::rename(file.temporary.c_str(), file.path.c_str()) == 0)) {
        file.temporary.clear();
        return "";
    }
    const std::string failure = std::strerror(errno);
    abandonOutput(file);
    return failure;
}

void abandonOutput(OutputFile& file) {
    if (file.fd >= 0) close(file.fd);
    if (!file.temporary.empty()) unlink(file.temporary.c_str());
    file = OutputFile{};
}

std::string writeOutputFile(const std::string& path, const std::string& text, OtherFiles others) {
    OutputFile file;
    const std::string failure = beginOutput(path, others, file);
    if (!failure.empty()) return failure;
    if (writeWhole(file.fd, text)) return finishOutput(file);
    const std::string error = std::strerror(errno);
    abandonOutput(file);
    return error;
}

int openOutputStream(const std::string& path, std::string& failure) {
    struct stat info;
    const bool exists = stat(path.c_str(), &info) == 0;
    const std::string target = followLinks(path);
    int fd = -1;
    if (exists && S_ISDIR(info.st_mode))
        errno = EISDIR;
    else if (exists && !S_ISREG(info.st_mode))
        failure = "not a regular file";
    else if (!target.empty() && userMayWrite(folderOf(target)) && (!exists || userMayWrite(target)))
        fd = open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC, usualMode());
    if (fd < 0 && failure.empty()) failure = std::strerror(errno);
    return fd;
}

namespace {
struct FileIdentity {
    bool known = false;
    dev_t device = 0;
    ino_t inode = 0;
    std::string name;   // of a file still to be made, in the folder of that device and inode
};

bool operator==(const FileIdentity& a, const FileIdentity& b) {
    // An unknown identity equals nothing, not even itself.
    return a.known && b.known && a.device == b.device && a.inode == b.inode && a.name == b.name;
}
}  // namespace

static FileIdentity identityOf(const std::string& path) {
    struct stat info;
    // A character device is marked unknown, so any number of outputs may name it.
    if (stat(path.c_str(), &info) == 0) return {!S_ISCHR(info.st_mode), info.st_dev, info.st_ino, ""};
    const std::string target = followLinks(path);
    if (target.empty() || stat(folderOf(target).c_str(), &info) != 0) return {};
    // A file still to be made is known by its folder's device and inode plus its last name, so a
    // new out.txt and ./out.txt match.
    return {true, info.st_dev, info.st_ino, target.substr(target.rfind('/') + 1)};
}

std::string sameFileAmong(const std::vector<NamedFile>& files) {
    std::vector<FileIdentity> identities;
    for (const NamedFile& file : files) identities.push_back(identityOf(file.path));
    for (size_t a = 0; a < files.size(); ++a)
        for (size_t b = 0; b < a; ++b)
            if (identities[a] == identities[b])
                return std::string(files[a].role) + " '" + files[a].path + "' is the same file as " + files[b].role +
                       " '" + files[b].path + "'";
    return "";
}
