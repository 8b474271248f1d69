// The song file (.rs): the pattern, section and block tables of a song, little-endian, with
// no header. Readers check every count and index and leave the song unchanged on a bad file.
#pragma once
#include <cstdint>
#include <string>

#include "duzozarer/synth/song.h"
#include "platform/stream.h"

namespace audio {

inline constexpr int TRACK_RECORD_BYTES = TRACK_SLOTS * 27;           // 3456
inline constexpr int SECTION_RECORD_BYTES = 2 + SECTION_ENTRIES * 3;  // 26
inline constexpr int BLOCK_RECORD_BYTES = 3;
// The largest song file: every pattern with every track. A larger file is refused unread.
inline constexpr int64_t SONG_MAX_FILE_BYTES =
    PATTERN_COUNT + int64_t{PATTERN_COUNT} * (PATTERN_TRACKS + PATTERN_TRACKS * TRACK_RECORD_BYTES) +
    SECTION_COUNT * SECTION_RECORD_BYTES + BLOCK_COUNT * BLOCK_RECORD_BYTES;

// Writes the whole song at the stream's position.
void SaveSong(const SongModel& song, mojo::Stream& stream) REQUIRES(song.Capability());
// The bytes SaveSong writes.
std::string SongBytes(const SongModel& song) REQUIRES(song.Capability());
// Reads a song from the stream's position into `song`. On a bad or short file prints why,
// leaves `song` as it was and returns false. Mute flags of tracks that exist before and in
// the file are kept.
bool LoadSong(SongModel& song, mojo::Stream& stream) REQUIRES(song.Capability());
// The same by path; "XX <path> not opened" when it cannot be opened, and a file larger
// than SONG_MAX_FILE_BYTES is refused before a byte of it is read.
bool LoadSong(SongModel& song, const std::string& path) REQUIRES(song.Capability());
// The whole of a song file by path, with LoadSong's refusals and messages; false when refused.
bool ReadSongFile(const std::string& path, std::string& bytes);

}  // namespace audio
