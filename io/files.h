// The command line and the file system by UTF-8 names, on both builds. On
// Linux a name is its bytes; on Win32 every name goes through the wide API,
// so that no ANSI code page can lose a character of it.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// The program's arguments after its name, as UTF-8.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// fopen by a UTF-8 name; errno says why when it gives null.
std::FILE* OpenFile(const std::string& path, const char* mode);

bool IsFolder(const std::string& path);

// Whether path can be opened for reading, asked without opening it (a FIFO
// would block); errno says why when not.
bool Readable(const std::string& path);

// The whole of a file, as its bytes, after what text held; false when it
// cannot be opened or read.
bool ReadWhole(const std::string& path, std::string& text);
// text as the whole of a file, each LF as the build's line end (CR LF on
// Windows, as Notepad expects); false, errno saying why, when it cannot be
// written.
bool WriteWhole(const std::string& path, const std::string& text);

// remove by a UTF-8 name; false when there was nothing to remove or it failed.
bool RemoveFile(const std::string& path);

// rename by UTF-8 names; errno says why when it gives false. On Windows
// there must be no file at to.
bool RenameFile(const std::string& from, const std::string& to);

// The names of the files and of the folders in folder, in no order, a
// symbolic link counted as what it names and all that is no folder (a link
// to nothing too) as a file; false when it cannot be listed.
bool EntriesIn(const std::string& folder, std::vector<std::string>& files,
               std::vector<std::string>& folders);

// The same for every name of one folder, symbolic links too; "" when it
// cannot be told.
std::string FolderIdentity(const std::string& folder);

// path with its last name as the file system holds it: on Win32, whose
// names ignore case, in the case on disk (a name typed in another case
// found); natively, and when there is no such file, path itself.
std::string NameOnDisk(const std::string& path);

// The name as Win32 compares file names, which ignore case: each UTF-16
// unit uppercased, with no locale taking part. Natively, where case counts,
// the name itself.
std::string FoldedName(const std::string& name);

// Windows leaves wildcards in a command line to the program (a POSIX shell
// has expanded them before zelhost starts), and its names ignore case.
#if defined(_WIN32)
constexpr bool WINDOWS_NAMES = true;
constexpr char PATH_SEPARATOR = '\\';
constexpr const char* PATH_SEPARATORS = "/\\";
#else
constexpr bool WINDOWS_NAMES = false;
constexpr char PATH_SEPARATOR = '/';
constexpr const char* PATH_SEPARATORS = "/";
#endif
