// Files and folders. A path is bytes: what the OS gave (argv, the environment, a listing,
// the home, the executable's folder) goes back to it as it came, whatever its characters,
// and is never turned into the one-byte text shown on screen.
//
//   AppDir()         folder of the running executable, ending in "/"
//   AssetsDir()      AppDir() + "assets/" (the read-only resource folder; "asset::name")
//   ExtractExt(p)    extension of the last path part with its dot (".wav"), or ""
//   StripExt(p)      p without that extension
//   ExtractDir(p)    folder part up to and including the last "/", or ""
//   StripDir(p)      the part after the last "/"
//   GetFileTime(p)   modification time in seconds since 1970; 0 for "" or a missing file
//   GetFileSize(p)   bytes, or 0; IsFile/IsDir
//   LoadString(p)    a whole file as text (its bytes), "" when it cannot be read or is
//                    larger than LOAD_MAX_BYTES (or the limit given)
//   LoadBytes(p, out, max) a whole file: its size is asked first and a file beyond max is
//                    refused with a line, unread; out changes only on success
//   SaveString(t, p) writes the bytes of t whole or not at all (SaveBytes); false on failure
//   CreateDir(p)     creates a folder and its missing parents; true when it exists after
//   DeleteFile(p)    removes a file; LoadDir(p) sorted names in a folder (no . and ..)
//   UserDir()        HOME + "/"; DataDir() = UserDir() + "Library/Preferences/" (settings);
//                    PicturesDir, MoviesDir, DownloadsDir, DocumentsDir, ApplicationsDir.
//                    HOME is read each time and used when it is an existing absolute
//                    folder; else the password database's home, on the same terms; else
//                    there is no home and every one of these is "".
//   OpenCFile(p, m)  fopen with a C mode; nullptr for a folder or on failure
//   DEBUG/RELEASE    DEBUG is true when AppDir() contains "debug"
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace mojo {

std::string AppDir();
std::string AssetsDir();

std::string ExtractExt(const std::string& path);
std::string StripExt(const std::string& path);
std::string ExtractDir(const std::string& path);
std::string StripDir(const std::string& path);

int64_t GetFileTime(const std::string& path);
int64_t GetFileSize(const std::string& path);
bool IsFile(const std::string& path);
bool IsDir(const std::string& path);

// LoadString refuses files larger than this unless given its own limit: it is the loader
// of texts (descriptions, settings, test fixtures), none of which comes near it.
constexpr int64_t LOAD_MAX_BYTES = int64_t(64) << 20;

std::string LoadString(const std::string& path);
std::string LoadString(const std::string& path, int64_t maxBytes);
bool LoadBytes(const std::string& path, std::vector<uint8_t>& out, int64_t maxBytes);
bool SaveString(const std::string& text, const std::string& path);
bool CreateDir(const std::string& path);
bool DeleteFile(const std::string& path);
std::vector<std::string> LoadDir(const std::string& path);

std::string UserDir();
std::string DataDir();
std::string PicturesDir();
std::string MoviesDir();
std::string DownloadsDir();
std::string DocumentsDir();
std::string ApplicationsDir();

// "asset::name" becomes AssetsDir() + name; any other path is returned as it is.
// LoadString, SaveString, the file queries, Stream::Open and DataBuffer::Load all use it.
std::string ResolvePath(const std::string& path);

std::FILE* OpenCFile(const std::string& path, const std::string& cmode);

extern const bool DEBUG;
extern const bool RELEASE;

}  // namespace mojo
