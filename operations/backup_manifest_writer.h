#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

// The head of a backup folder's manifest, "backup.ini".
struct BackupManifestHead
{
    std::string part;       // as the part list shows it
    std::string programmer; // the programmer's id
    std::string date;       // local time, "YYYY-MM-DD HH:MM:SS"
    std::string avrdude;    // the version avrdude reported, or "unknown"
    // Memories the part has that were not read, and why; both empty when
    // every memory was read.
    std::vector<std::string> leftOut;
    std::string leftOutReason;
};

// One file of the backup folder as it was found after the read.
struct BackupManifestFile
{
    std::string memory; // avrdude's name, the section's name
    std::string file;   // bare name inside the folder
    std::uint64_t size = 0;
    std::string sha256; // 64 lower-case hex digits
};

// The manifest text, or why there is none.
struct BackupManifestText
{
    std::string text;
    std::string fault; // empty when `text` holds the manifest
};

// "backup.ini" for `head` and `files`, in that order: a comment line, the
// [backup] section, then one section per file; "key=value" lines, LF line
// ends. A value cannot be quoted there, so one the manifest's reader would
// refuse (ManifestValueFault: no value, a line end, a blank at its start, a control
// character, bytes that are not UTF-8) is refused, with the key it was for,
// rather than written.
BackupManifestText ComposeBackupManifest(const BackupManifestHead& head,
                                         const std::vector<BackupManifestFile>& files);

// The manifest's own name in the backup folder.
inline constexpr const char* kBackupManifestName = "backup.ini";

// "YYYY-MM-DD HH:MM:SS" for a local time.
std::string ManifestDate(const std::tm& local);
