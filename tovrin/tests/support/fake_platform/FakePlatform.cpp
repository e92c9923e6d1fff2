// Kernel services of the fake: loader, system directory, full paths,
// version check, files, LocalAlloc, last-error value, critical sections.
#include "FakePlatform.h"

#include "FakeSystemExports.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <tuple>

namespace fake {

using namespace driverapi;

namespace {
// Thread-local, so each thread sees only the last error it set itself, and the fake's mutex is not
// needed to read or write it.
thread_local uint32_t threadLastError = 0;

// ASCII letters only, which is enough to recognise a drive prefix such as "C:".
bool isLetter(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// Returns everything before the last backslash, or empty when there is none; "C:\\a\\f.txt" gives
// "C:\\a" and "C:\\a" gives "C:".
std::u16string parentOf(const std::u16string& path) {
    auto slash = path.find_last_of(u'\\');
    return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash);
}

// The absolute, normalised form of a path: "/" becomes "\\", "." and ".."
// segments and doubled separators are resolved against the current directory.
std::u16string normalisePath(std::u16string path, const std::u16string& currentDirectory) {
    // Forward slashes are turned into backslashes first, so the root tests and the segment split
    // below see only one kind of separator.
    for (auto& c : path)
        if (c == u'/')
            c = u'\\';
    std::u16string root;
    std::u16string rest;
    // A drive prefix makes the path absolute even without a separator after the colon: "D:x"
    // becomes "D:\\x".
    if (path.size() >= 2 && isLetter(path[0]) && path[1] == u':') {
        root = path.substr(0, 2) + u"\\";
        rest = path.substr(2);
    } else if (path.rfind(u"\\\\", 0) == 0) {
        root = u"\\\\";
        rest = path.substr(2);
    } else if (!path.empty() && path[0] == u'\\') {
        root = currentDirectory.substr(0, 3);
        rest = path.substr(1);
    } else {
        root = currentDirectory.substr(0, 3);
        rest = currentDirectory.substr(3) + u"\\" + path;
    }
    std::vector<std::u16string> segments;
    std::size_t start = 0;
    // Using <= also visits the empty segment after a trailing separator; empty and "." segments
    // are dropped, and ".." pops one segment but never goes above the root.
    while (start <= rest.size()) {
        std::size_t end = rest.find(u'\\', start);
        if (end == std::u16string::npos)
            end = rest.size();
        std::u16string segment = rest.substr(start, end - start);
        if (segment == u"..") {
            if (!segments.empty())
                segments.pop_back();
        } else if (!segment.empty() && segment != u".") {
            segments.push_back(segment);
        }
        start = end + 1;
    }
    std::u16string result = root;
    for (std::size_t i = 0; i < segments.size(); ++i)
        result += (i ? u"\\" : u"") + segments[i];
    // A trailing separator in the input is kept, but only when at least one segment remains, so
    // "C:\\" never gets a second backslash.
    if (!segments.empty() && !path.empty() && path.back() == u'\\')
        result += u'\\';
    return result;
}

// GetSystemDirectoryW-style size protocol.
uint32_t copyOut(const std::u16string& text, char16_t* buffer, uint32_t size) {
    // A missing or too small buffer gets the size needed including the terminator; on success the
    // length without it comes back. For "C:\\Windows\\System32" (19 characters) a 10-character
    // buffer returns 20 and a 20-character buffer returns 19.
    if (!buffer || size < text.size() + 1)
        return static_cast<uint32_t>(text.size() + 1);
    std::memcpy(buffer, text.data(), text.size() * sizeof(char16_t));
    buffer[text.size()] = u'\0';
    return static_cast<uint32_t>(text.size());
}

// The critical-section storage holds only a pointer to a heap std::recursive_mutex; the
// static_assert makes sure the pointer fits in the storage bytes.
std::recursive_mutex*& sectionMutex(CriticalSectionStorage* section) {
    static_assert(sizeof(std::recursive_mutex*) <= sizeof(CriticalSectionStorage), "room");
    return *reinterpret_cast<std::recursive_mutex**>(section->bytes);
}
} // namespace

// Folds only ASCII A–Z, which is the case-insensitive key used for files, modules, removed
// libraries and the driver store.
std::u16string foldCase(const std::u16string& text) {
    std::u16string folded = text;
    for (auto& c : folded)
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c + 32);
    return folded;
}

// The value's bytes include the terminator: "ab" becomes 6 bytes.
RawValue stringValue(const std::u16string& text) {
    return unterminatedString(kRegSz, text + u'\0');
}

// Each item is terminated and one more terminator closes the list: {"a","b"} becomes "a\0b\0\0",
// 10 bytes, and an empty list is a single terminator, 2 bytes.
RawValue multiStringValue(const std::vector<std::u16string>& items) {
    std::u16string joined;
    for (const auto& item : items)
        joined += item + u'\0';
    joined += u'\0';
    return unterminatedString(kRegMultiSz, joined);
}

// The four bytes are copied in the host's byte order.
RawValue dwordValue(uint32_t value) {
    std::vector<uint8_t> bytes(4);
    std::memcpy(bytes.data(), &value, 4);
    return {kRegDword, bytes};
}

RawValue binaryValue(const std::vector<uint8_t>& bytes) {
    return {kRegBinary, bytes};
}

RawValue rawValue(uint32_t type, const std::vector<uint8_t>& bytes) {
    return {type, bytes};
}

// Copies exactly the given characters and adds no terminator; an empty text yields zero bytes and
// skips memcpy.
RawValue unterminatedString(uint32_t type, const std::u16string& text) {
    std::vector<uint8_t> bytes(text.size() * sizeof(char16_t));
    if (!bytes.empty())
        std::memcpy(bytes.data(), text.data(), bytes.size());
    return {type, bytes};
}

FakePlatform::FakePlatform()
    : systemDirectory_(u"C:\\Windows\\System32"), currentDirectory_(u"C:\\Users\\user") {
    // Clears the last error on the constructing thread only; other threads keep theirs.
    threadLastError = 0;
    shellFolders_[kCsidlWindows] = u"C:\\Windows";
    shellFolders_[kCsidlProgramFiles] = u"C:\\Program Files";
    shellFolders_[kCsidlProgramFilesX86] = u"C:\\Program Files (x86)";
    registerSystemLibraries();
}

// Frees every LocalAlloc block the code under test never released, so leaks do not outlive the
// fake.
FakePlatform::~FakePlatform() {
    for (void* block : allocations_)
        std::free(block);
}

// For fake system exports that must reach the fake through currentPlatform(); it aborts when the
// installed platform is not a FakePlatform.
FakePlatform& FakePlatform::active() {
    auto* installed = dynamic_cast<FakePlatform*>(&currentPlatform());
    if (!installed) {
        std::fprintf(stderr, "fake platform entry point called without a fake installed\n");
        std::abort();
    }
    return *installed;
}

// Idempotent. A system module already present for a library name, matched case-insensitively on
// its file name, is reused rather than duplicated. Only new ones get the library's exports, and
// every one is then repointed to the current system directory, so references and exports survive a
// directory change.
void FakePlatform::registerSystemLibraries() {
    for (const auto& library : systemLibraryNames()) {
        Module* existing = nullptr;
        for (auto& module : modules_)
            if (module->system && foldCase(module->path.substr(module->path.find_last_of(u'\\') +
                                                               1)) == foldCase(library))
                existing = module.get();
        if (!existing) {
            modules_.push_back(std::make_unique<Module>());
            existing = modules_.back().get();
            existing->system = true;
            for (const auto& entry : systemLibraryExports(library))
                existing->exports[entry.first] = entry.second;
        }
        existing->path = systemDirectory_ + u"\\" + library;
    }
}

// Moves the existing system modules to the new directory rather than adding copies.
void FakePlatform::setSystemDirectory(const std::u16string& directory) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    systemDirectory_ = directory;
    registerSystemLibraries();
}

void FakePlatform::setCurrentDirectory(const std::u16string& directory) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    currentDirectory_ = directory;
}

// The Module's address is the handle; unique_ptr keeps it stable while modules_ grows. Duplicate
// paths are allowed, and loadLibraryEx returns the first eligible match in insertion order.
ModuleHandle FakePlatform::addModule(const std::u16string& fullPath, const Exports& exports) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    modules_.push_back(std::make_unique<Module>());
    Module& module = *modules_.back();
    module.path = fullPath;
    for (const auto& entry : exports)
        module.exports[entry.first] = entry.second;
    return &module;
}

// The module is not marked as system, so removeSystemLibrary and hideSystemExport do not touch it;
// it can stand in for a removed library at the same path.
ModuleHandle FakePlatform::addSystemModule(const std::u16string& fileName, const Exports& exports) {
    return addModule(systemDirectory_ + u"\\" + fileName, exports);
}

// Only marks the name; loadLibraryEx then skips system modules with that file name, but their
// references and the map entry remain.
void FakePlatform::removeSystemLibrary(const std::u16string& fileName) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    removedSystemLibraries_.insert(foldCase(fileName));
}

// Applies only to system modules in getProcAddress; the same name exported by a test-added module
// stays visible.
void FakePlatform::hideSystemExport(const std::string& name) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    hiddenExports_.insert(name);
}

// Every ancestor above the drive is added as a directory, e.g. "C:\\a\\b\\f.txt" adds "c:\\a\\b"
// and "c:\\a". emplace leaves entries that already exist unchanged, while the file itself always
// overwrites.
void FakePlatform::addFile(const std::u16string& path, uint32_t attributes) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    files_[foldCase(path)] = attributes;
    for (std::u16string parent = parentOf(path); parent.size() > 2; parent = parentOf(parent))
        files_.emplace(foldCase(parent), kFileAttributeDirectory);
}

void FakePlatform::addDirectory(const std::u16string& path) {
    addFile(path, kFileAttributeDirectory);
}

void FakePlatform::setShellFolder(int32_t folder, const std::u16string& path) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    shellFolders_[folder] = path;
}

void FakePlatform::removeShellFolder(int32_t folder) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    shellFolders_.erase(folder);
}

void FakePlatform::setOsVersion(uint32_t major, uint32_t minor, uint32_t servicePackMajor) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    osMajor_ = major;
    osMinor_ = minor;
    osServicePack_ = servicePackMajor;
}

// Replaces any earlier rule for the same operation; see injected for how skip and times are
// applied.
void FakePlatform::failCall(const std::string& operation, uint32_t code, int times, int skip) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    failures_[operation] = Failure{code, times, skip};
}

// Counts every call, then applies the rule. The first skip calls pass; after that, remaining calls
// fail with the code, and a negative remaining never runs out. failCall(op, code, 2, 1) lets call
// 1 pass, fails calls 2 and 3, and lets call 4 on pass.
std::optional<uint32_t> FakePlatform::injected(const std::string& operation) {
    count(operation);
    auto found = failures_.find(operation);
    if (found == failures_.end())
        return std::nullopt;
    Failure& failure = found->second;
    if (failure.skip > 0) {
        --failure.skip;
        return std::nullopt;
    }
    if (failure.remaining == 0)
        return std::nullopt;
    if (failure.remaining > 0)
        --failure.remaining;
    return failure.code;
}

// Does not lock; every caller already holds mutex_.
void FakePlatform::count(const std::string& operation) {
    ++callCounts_[operation];
}

int FakePlatform::callCount(const std::string& operation) const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    auto found = callCounts_.find(operation);
    return found == callCounts_.end() ? 0 : found->second;
}

// Hides loads of the built-in system libraries under the current system directory only, compared
// case-insensitively; requests made under an earlier directory are still returned.
std::vector<LoadRequest> FakePlatform::moduleLoadRequests() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    std::vector<LoadRequest> requests;
    for (const auto& request : loadRequests_) {
        bool system = false;
        for (const auto& library : systemLibraryNames())
            if (foldCase(request.path) == foldCase(systemDirectory_ + u"\\" + library))
                system = true;
        if (!system)
            requests.push_back(request);
    }
    return requests;
}

// Sums the references of every module with that path, since duplicates can exist.
int FakePlatform::loadCount(const std::u16string& fullPath) const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    int references = 0;
    for (const auto& module : modules_)
        if (foldCase(module->path) == foldCase(fullPath))
            references += module->references;
    return references;
}

std::size_t FakePlatform::liveAllocations() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return allocations_.size();
}

std::size_t FakePlatform::openHandles() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return handles_.size();
}

// Handles are spaced 0x10 apart from a running counter and are never reused within one fake.
void* FakePlatform::newHandle(OpenHandle handle) {
    void* value = reinterpret_cast<void*>(nextHandle_);
    nextHandle_ += 0x10;
    handles_.emplace(value, std::move(handle));
    return value;
}

// A handle of the wrong kind is treated as unknown.
FakePlatform::OpenHandle* FakePlatform::findHandle(void* handle, OpenHandle::Kind kind) {
    auto found = handles_.find(handle);
    return (found != handles_.end() && found->second.kind == kind) ? &found->second : nullptr;
}

// Linear search over owned modules, so a stale or foreign pointer yields null instead of being
// dereferenced.
FakePlatform::Module* FakePlatform::findModule(ModuleHandle module) {
    for (auto& candidate : modules_)
        if (candidate.get() == module)
            return candidate.get();
    return nullptr;
}

// Loads match only an exact full path, ignoring ASCII case; there is no search path and the flags
// are only recorded. Each success adds one reference that freeLibrary must drop.
ModuleHandle FakePlatform::loadLibraryEx(const char16_t* path, uint32_t flags) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (auto code = injected("LoadLibraryExW")) {
        // A request is recorded even when the call was made to fail, so tests can see what was
        // asked for.
        if (path)
            loadRequests_.push_back({path, flags});
        setLastError(*code);
        return nullptr;
    }
    if (!path) {
        setLastError(kErrorInvalidParameter);
        return nullptr;
    }
    loadRequests_.push_back({path, flags});
    std::u16string wanted = foldCase(path);
    for (auto& module : modules_) {
        if (foldCase(module->path) != wanted)
            continue;
        // A removed system library is skipped instead of failing outright, so a later non-system
        // module at the same path can still load.
        if (module->system && removedSystemLibraries_.count(foldCase(
                                  module->path.substr(module->path.find_last_of(u'\\') + 1))) != 0)
            continue;
        ++module->references;
        return module.get();
    }
    setLastError(kErrorModNotFound);
    return nullptr;
}

ProcAddress FakePlatform::getProcAddress(ModuleHandle handle, const char* name) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (auto code = injected("GetProcAddress")) {
        setLastError(*code);
        return nullptr;
    }
    Module* module = findModule(handle);
    // A module whose references have all been released counts as an invalid handle, even though
    // its Module object still exists.
    if (!module || module->references == 0) {
        setLastError(6); // ERROR_INVALID_HANDLE
        return nullptr;
    }
    // A null name looks up the empty string rather than being rejected.
    auto found = module->exports.find(name ? name : "");
    if (found == module->exports.end() || (module->system && hiddenExports_.count(found->first))) {
        setLastError(kErrorProcNotFound);
        return nullptr;
    }
    return found->second;
}

// Only counted, never failure-injected; releasing more times than loaded fails once references
// reach zero.
bool FakePlatform::freeLibrary(ModuleHandle handle) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    count("FreeLibrary");
    Module* module = findModule(handle);
    if (!module || module->references == 0) {
        setLastError(6);
        return false;
    }
    --module->references;
    return true;
}

uint32_t FakePlatform::getSystemDirectory(char16_t* buffer, uint32_t size) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (auto code = injected("GetSystemDirectoryW")) {
        setLastError(*code);
        return 0;
    }
    return copyOut(systemDirectory_, buffer, size);
}

// The size argument comes before the buffer here, unlike getSystemDirectory; both use copyOut's
// size protocol.
uint32_t FakePlatform::getFullPathName(const char16_t* path, uint32_t size, char16_t* buffer) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (auto code = injected("GetFullPathNameW")) {
        setLastError(*code);
        return 0;
    }
    if (!path || !*path) {
        setLastError(kErrorInvalidParameter);
        return 0;
    }
    return copyOut(normalisePath(path, currentDirectory_), buffer, size);
}

// Finds the lowest set bit of typeBit and stores the low 3 bits of the condition in that bit's
// 3-bit field: typeBit 0x2 with condition 3 ORs in 3 << 3. A typeBit with no bit set leaves the
// mask unchanged.
uint64_t FakePlatform::verSetConditionMask(uint64_t mask, uint32_t typeBit, uint8_t condition) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    count("VerSetConditionMask");
    int index = 0;
    while (index < 32 && !(typeBit & (1u << index)))
        ++index;
    if (index == 32)
        return mask;
    return mask | (uint64_t(condition & 7) << (3 * index));
}

// The query is recorded before injection, and info is dereferenced at once, so it must not be
// null.
bool FakePlatform::verifyVersionInfo(OsVersionInfoExW* info, uint32_t typeMask,
                                     uint64_t conditionMask) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    versionQueries_.push_back({*info, typeMask, conditionMask});
    if (auto code = injected("VerifyVersionInfoW")) {
        setLastError(*code);
        return false;
    }
    // Only "greater or equal" over major, minor and service pack is modelled.
    auto condition = [&](int index) { return (conditionMask >> (3 * index)) & 7; };
    // The type mask must name exactly those three fields and the 3-bit conditions at positions 0,
    // 1 and 5 must all be "greater or equal"; anything else is an invalid parameter.
    if (typeMask != (kVerMajorVersion | kVerMinorVersion | kVerServicePackMajor) ||
        condition(0) != kVerGreaterEqual || condition(1) != kVerGreaterEqual ||
        condition(5) != kVerGreaterEqual || info->osVersionInfoSize != sizeof(OsVersionInfoExW)) {
        setLastError(kErrorInvalidParameter);
        return false;
    }
    // Tuples compare field by field, so running (10,0,0) passes a wanted (6,1,0), while (6,1,0)
    // fails a wanted (6,1,1).
    auto running = std::make_tuple(osMajor_, osMinor_, osServicePack_);
    auto wanted =
        std::make_tuple(info->majorVersion, info->minorVersion, uint32_t(info->servicePackMajor));
    if (running < wanted) {
        setLastError(1150); // ERROR_OLD_WIN_VERSION
        return false;
    }
    return true;
}

uint32_t FakePlatform::getFileAttributes(const char16_t* path) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // The probe is recorded before injection, so failed probes still show up in the history.
    if (path)
        probedFiles_.push_back(path);
    if (auto code = injected("GetFileAttributesW")) {
        setLastError(*code);
        return kInvalidFileAttributes;
    }
    if (!path) {
        setLastError(kErrorInvalidParameter);
        return kInvalidFileAttributes;
    }
    auto found = files_.find(foldCase(path));
    if (found != files_.end())
        return found->second;
    // A miss reports file-not-found when the parent is a known directory and path-not-found
    // otherwise: with "C:\\a" added, "C:\\a\\x" gives the first and "C:\\b\\x" the second.
    auto parent = files_.find(foldCase(parentOf(path)));
    bool parentIsFolder = parent != files_.end() && (parent->second & kFileAttributeDirectory) != 0;
    setLastError(parentIsFolder ? kErrorFileNotFound : kErrorPathNotFound);
    return kInvalidFileAttributes;
}

void* FakePlatform::localAlloc(uint32_t flags, std::size_t bytes) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (auto code = injected("LocalAlloc")) {
        setLastError(*code);
        return nullptr;
    }
    // Blocks are always zero-filled; requests without the zero-init flag are only counted.
    if ((flags & kLmemZeroInit) == 0)
        ++nonZeroFilledAllocations_;
    // A zero-byte request still gets a distinct non-null block, tracked like any other.
    void* block = std::calloc(bytes ? bytes : 1, 1);
    if (!block) {
        setLastError(kErrorNotEnoughMemory);
        return nullptr;
    }
    allocations_.insert(block);
    return block;
}

void* FakePlatform::localFree(void* block) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    count("LocalFree");
    if (!block)
        return nullptr;
    // A block this fake did not hand out, or one already freed, is counted as a bad free and
    // returned unchanged with error 6.
    if (allocations_.erase(block) == 0) {
        ++badFrees_;
        setLastError(6);
        return block;
    }
    std::free(block);
    return nullptr;
}

// No lock is needed, since the value is per thread.
uint32_t FakePlatform::getLastError() {
    return threadLastError;
}

void FakePlatform::setLastError(uint32_t code) {
    threadLastError = code;
}

// The caller owns the storage; the mutex allocated here lives until deleteCriticalSection.
void FakePlatform::initializeCriticalSection(CriticalSectionStorage* section) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    ++criticalSectionsInitialized_;
    sectionMutex(section) = new std::recursive_mutex;
}

// The count is taken under mutex_, but the section itself is locked after mutex_ is released, so a
// thread waiting on a section never blocks other fake calls.
void FakePlatform::enterCriticalSection(CriticalSectionStorage* section) {
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        ++criticalSectionEnters_;
    }
    sectionMutex(section)->lock();
}

void FakePlatform::leaveCriticalSection(CriticalSectionStorage* section) {
    sectionMutex(section)->unlock();
}

// Clearing the stored pointer after deleting the mutex leaves the section empty until it is
// initialised again.
void FakePlatform::deleteCriticalSection(CriticalSectionStorage* section) {
    delete sectionMutex(section);
    sectionMutex(section) = nullptr;
}

} // namespace fake
