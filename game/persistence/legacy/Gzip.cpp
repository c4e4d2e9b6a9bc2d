/*
 * Packs a string into a gzip file and unpacks one again, refusing content above the caller's
 * limit. Both directions give zlib the whole input at once and collect the output in a string that
 * grows chunk by chunk, while AtomicFile does the reading and writing. Errors from zlib become
 * exceptions whose message starts with the path, and a throw inside either loop ends the zlib
 * stream first, because nothing else frees its state.
 */
#include "game/persistence/legacy/Gzip.h"

#include <algorithm>
#include <system_error>

#include <zlib.h>

#include "engine/core/Exceptions.h"
#include "engine/platform/AtomicFile.h"

namespace Tarnvale::Persistence {

namespace {

// 15 window bits plus 16: the gzip wrapper instead of the raw zlib one.
constexpr int kGzipWindowBits = 15 + 16;
// Output room added per pass; at 65536 bytes it fits zlib's uInt counters, so the casts of it lose
// nothing.
constexpr std::size_t kChunk = 64 * 1024;

std::string Where(const std::filesystem::path& path) {
    return "Old save file " + path.string();
}

} // namespace

void Gzip::Compress(std::string_view text, const std::filesystem::path& path) {
    // Zeroed fields matter: null allocator hooks make zlib use its own defaults.
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, kGzipWindowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw Engine::IOException(Where(path) + ": cannot start the gzip compressor");
    std::string out;
    // zlib declares its input pointer non-const but only reads through it, so casting the const
    // away changes no text.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    int result = Z_OK;
    while (result != Z_STREAM_END) {
        const std::size_t used = out.size();
        out.resize(used + kChunk);
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + used);
        stream.avail_out = static_cast<uInt>(kChunk);
        // Z_FINISH is right from the first pass since no more input will follow. Until the trailer
        // is out, deflate asks for more room with Z_OK or Z_BUF_ERROR, so neither counts as a
        // failure.
        result = deflate(&stream, Z_FINISH);
        // Cuts off the unused part of the chunk, so the next pass appends right after the real
        // data. With 65536 bytes used and 65000 of the new chunk left over, the size becomes
        // 66072.
        out.resize(used + kChunk - stream.avail_out);
        if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) {
            deflateEnd(&stream);
            throw Engine::IOException(Where(path) + ": gzip compression failed");
        }
    }
    deflateEnd(&stream);
    // Reached only with a finished stream, so a compression failure leaves a file already at
    // `path` untouched.
    Engine::AtomicFile::Write(path, out);
}

std::string Gzip::Decompress(const std::filesystem::path& path, std::size_t maxBytes) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec)
        throw Engine::IOException(Where(path) + ": cannot be read (" + ec.message() + ")");
    // Gzip adds only a few bytes even to text it cannot shrink, so a file above the limit is
    // refused before it is read into memory.
    if (size > maxBytes)
        throw Engine::FormatException(Where(path) + ": larger than " + std::to_string(maxBytes) + " bytes");
    const std::optional<std::string> packed = Engine::AtomicFile::Read(path);
    if (!packed)
        throw Engine::IOException(Where(path) + ": not found");

    z_stream stream{};
    if (inflateInit2(&stream, kGzipWindowBits) != Z_OK)
        throw Engine::IOException(Where(path) + ": cannot start the gzip decompressor");
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed->data()));
    stream.avail_in = static_cast<uInt>(packed->size());
    std::string text;
    int result = Z_OK;
    while (result != Z_STREAM_END) {
        const std::size_t used = text.size();
        if (used >= maxBytes) {
            inflateEnd(&stream);
            throw Engine::FormatException(Where(path) + ": decompresses to more than " + std::to_string(maxBytes) +
                                          " bytes");
        }
        const std::size_t room = std::min(kChunk, maxBytes - used + 1);
        text.resize(used + room);
        stream.next_out = reinterpret_cast<Bytef*>(text.data() + used);
        stream.avail_out = static_cast<uInt>(room);
        // Used-up input alone does not end the loop, as zlib may still hold output that found no
        // room. A text of 100000 bytes takes two passes: 65536 bytes fill the first chunk, then
        // 34464 follow with Z_STREAM_END.
        result = inflate(&stream, Z_NO_FLUSH);
        text.resize(used + room - stream.avail_out);
        if (result == Z_STREAM_END)
            break;
        // Z_BUF_ERROR with input left means no progress was possible: the stream is cut short.
        if (result != Z_OK || (stream.avail_in == 0 && stream.avail_out != 0)) {
            inflateEnd(&stream);
            throw Engine::FormatException(Where(path) + ": not a complete gzip stream" +
                                          (stream.msg ? std::string(" (") + stream.msg + ")" : std::string()));
        }
    }
    inflateEnd(&stream);
    if (text.size() > maxBytes)
        throw Engine::FormatException(Where(path) + ": decompresses to more than " + std::to_string(maxBytes) +
                                      " bytes");
    return text;
}

} // namespace Tarnvale::Persistence
