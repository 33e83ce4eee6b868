#include "document/docx/DocxWriter.h"

#include "document/WordDocument.h"
#include "document/docx/DocxParts.h"

#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {
struct ZipDiscard
{
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct ZipSourceFree
{
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipDiscard>;
using ZipSourcePtr = std::unique_ptr<zip_source_t, ZipSourceFree>;

QString zipErrorText(zip_error_t* error)
{
    return QString::fromLocal8Bit(zip_error_strerror(error));
}

// Large parts compress fast enough at level 1 and barely larger; the small ones take the default.
constexpr zip_uint64_t kFastCompressionFrom = 256 * 1024;

// The document part, packed for the zip on a thread of its own while it is written: a drawn sheet's part is a
// hundred megabytes, which is then never held whole, and writing and packing it take the two cores. The characters
// of each face are gathered from the same pieces.
class DocumentPacker
{
public:
    DocumentPacker() : m_thread([this] { run(); }) {}
    ~DocumentPacker() { finish(); }
    DocumentPacker(const DocumentPacker&) = delete;
    DocumentPacker& operator=(const DocumentPacker&) = delete;

    void add(QByteArray&& piece)
    {
        std::unique_lock lock(m_mutex);
        // A few pieces ahead at most, so that the part is not held whole after all when packing is the slower.
        m_room.wait(lock, [this] { return m_waiting.size() < 3; });
        m_waiting.push_back(std::move(piece));
        m_ready.notify_one();
    }
    // Waits for the last piece to be packed; false if packing failed.
    bool finish()
    {
        if (m_thread.joinable()) {
            {
                const std::lock_guard lock(m_mutex);
                m_closing = true;
            }
            m_ready.notify_one();
            m_thread.join();
        }
        return !m_failed;
    }
    const QByteArray& packed() const { return m_packed; }
    zip_uint64_t size() const { return m_size; }
    zip_uint32_t crc() const { return m_crc; }
    const DocxParts::FontCharacters& characters() const { return m_characters; }

private:
    void run()
    {
        z_stream zip{};
        bool started = false;
        bool initialised = false;
        for (;;) {
            QByteArray piece;
            bool last = false;
            {
                std::unique_lock lock(m_mutex);
                m_ready.wait(lock, [this] { return m_closing || !m_waiting.empty(); });
                if (!m_waiting.empty()) {
                    piece = std::move(m_waiting.front());
                    m_waiting.pop_front();
                }
                last = m_closing && m_waiting.empty();
                m_room.notify_one();
            }
            if (!started) {
                // Raw deflate, as a zip holds it.
                // Decided by the first piece alone, so that the same document is always the same file: a part
                // that comes in pieces starts with megabytes.
                const int level =
                    piece.size() >= static_cast<qsizetype>(kFastCompressionFrom) ? 1 : Z_DEFAULT_COMPRESSION;
                // On failure the pieces are still taken, so that the writer never waits for room.
                m_failed = deflateInit2(&zip, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK;
                initialised = !m_failed;
                started = true;
            }
            // The last call may bring no piece, only the end of the stream.
            if (!m_failed && !piece.isEmpty()) {
                m_characters.scan(piece);
                m_crc = static_cast<zip_uint32_t>(
                    crc32_z(m_crc, reinterpret_cast<const Bytef*>(piece.constData()), static_cast<z_size_t>(piece.size())));
                m_size += static_cast<zip_uint64_t>(piece.size());
            }
            if (!m_failed)
                m_failed = !deflatePiece(zip, piece, last);
            if (last)
                break;
        }
        if (initialised)
            deflateEnd(&zip);
    }

    bool deflatePiece(z_stream& zip, const QByteArray& piece, bool last)
    {
        zip.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.constData()));
        zip.avail_in = static_cast<uInt>(piece.size());
        for (;;) {
            const qsizetype at = m_packed.size();
            const auto room = static_cast<qsizetype>(deflateBound(&zip, zip.avail_in)) + 64;
            m_packed.resize(at + room);
            zip.next_out = reinterpret_cast<Bytef*>(m_packed.data() + at);
            zip.avail_out = static_cast<uInt>(room);
            const int result = deflate(&zip, last ? Z_FINISH : Z_NO_FLUSH);
            m_packed.resize(at + room - static_cast<qsizetype>(zip.avail_out));
            if (result == Z_STREAM_END)
                return true;
            if (result != Z_OK && result != Z_BUF_ERROR)
                return false;
            if (!last && zip.avail_in == 0)
                return true;
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::condition_variable m_room;
    std::deque<QByteArray> m_waiting;
    bool m_closing = false;
    bool m_failed = false;
    QByteArray m_packed;
    zip_uint64_t m_size = 0;
    zip_uint32_t m_crc = 0;
    DocxParts::FontCharacters m_characters;
    std::thread m_thread;
};

// The packed document part as a zip source: libzip takes data already deflated as it stands, with its size and
// check sum, instead of packing it again.
struct PackedSource
{
    const DocumentPacker* packer;
    zip_uint64_t offset = 0;
    zip_error_t error;
};

zip_int64_t readPacked(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto* source = static_cast<PackedSource*>(state);
    const QByteArray& packed = source->packer->packed();
    switch (command) {
    case ZIP_SOURCE_OPEN:
        source->offset = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        const zip_uint64_t left = static_cast<zip_uint64_t>(packed.size()) - source->offset;
        const zip_uint64_t count = std::min(left, length);
        std::memcpy(data, packed.constData() + source->offset, count);
        source->offset += count;
        return static_cast<zip_int64_t>(count);
    }
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_STAT: {
        auto* stat = static_cast<zip_stat_t*>(data);
        zip_stat_init(stat);
        stat->size = source->packer->size();
        stat->comp_size = static_cast<zip_uint64_t>(packed.size());
        stat->crc = source->packer->crc();
        stat->comp_method = ZIP_CM_DEFLATE;
        stat->encryption_method = ZIP_EM_NONE;
        stat->mtime = std::time(nullptr);
        stat->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD |
                      ZIP_STAT_ENCRYPTION_METHOD | ZIP_STAT_MTIME;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&source->error, data, length);
    case ZIP_SOURCE_FREE:
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
        zip_error_set(&source->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}
} // namespace

DocxWriter::DocxWriter(const WordDocument& document) : m_document(document) {}

QByteArray DocxWriter::toByteArray()
{
    m_error.clear();
    QStringList fonts{QStringLiteral("Times New Roman"), QStringLiteral("宋体")};
    QStringList used;
    DocumentPacker document;
    document.add(DocxParts::documentXml(m_document, &used, [&document](QByteArray&& piece) {
        document.add(std::move(piece));
    }));
    if (!document.finish()) {
        m_error = QStringLiteral("无法压缩文档。");
        return {};
    }
    for (const QString& font : std::as_const(used)) {
        if (!fonts.contains(font))
            fonts.append(font);
    }
    // The faces a school computer may lack travel with the document.
    std::vector<DocxParts::EmbeddedFont> embedded = DocxParts::embeddedFonts(document.characters(), fonts);
    const bool embedsFonts = !embedded.empty();

    std::vector<std::pair<QByteArray, QByteArray>> parts;
    parts.emplace_back(DocxParts::kContentTypesPath, DocxParts::contentTypesXml(embedsFonts));
    parts.emplace_back(DocxParts::kPackageRelationshipsPath, DocxParts::packageRelationshipsXml());
    parts.emplace_back(DocxParts::kCorePropertiesPath, DocxParts::corePropertiesXml(QDateTime::currentDateTimeUtc()));
    parts.emplace_back(DocxParts::kAppPropertiesPath, DocxParts::appPropertiesXml());
    parts.emplace_back(DocxParts::kDocumentPath, QByteArray()); // packed already
    parts.emplace_back(DocxParts::kDocumentRelationshipsPath, DocxParts::documentRelationshipsXml());
    parts.emplace_back(DocxParts::kStylesPath, DocxParts::stylesXml());
    parts.emplace_back(DocxParts::kSettingsPath, DocxParts::settingsXml(embedsFonts));
    parts.emplace_back(DocxParts::kFontTablePath, DocxParts::fontTableXml(fonts, embedded));
    if (embedsFonts) {
        parts.emplace_back(DocxParts::kFontTableRelationshipsPath, DocxParts::fontTableRelationshipsXml(embedded));
        for (DocxParts::EmbeddedFont& font : embedded)
            parts.emplace_back(font.partName.toUtf8(), std::move(font.data));
    }

    zip_error_t error;
    zip_error_init(&error);
    ZipSourcePtr buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
    if (!buffer) {
        m_error = zipErrorText(&error);
        zip_error_fini(&error);
        return {};
    }
    ZipPtr archive(zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error));
    if (!archive) {
        m_error = zipErrorText(&error);
        zip_error_fini(&error);
        return {};
    }
    zip_error_fini(&error);
    // The archive now owns one reference to the buffer; keep ours to read the result after closing.
    zip_source_keep(buffer.get());

    PackedSource packedDocument{&document, 0, {}};
    zip_error_init(&packedDocument.error);
    const std::unique_ptr<zip_error_t, void (*)(zip_error_t*)> packedError(&packedDocument.error, zip_error_fini);
    for (const auto& [name, xml] : parts) {
        const bool packed = name == DocxParts::kDocumentPath;
        zip_source_t* source =
            packed ? zip_source_function(archive.get(), readPacked, &packedDocument)
                   : zip_source_buffer(archive.get(), xml.constData(), static_cast<zip_uint64_t>(xml.size()), 0);
        if (!source) {
            m_error = QString::fromLocal8Bit(zip_strerror(archive.get()));
            return {};
        }
        const zip_int64_t index =
            zip_file_add(archive.get(), name.constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            zip_source_free(source);
            m_error = QString::fromLocal8Bit(zip_strerror(archive.get()));
            return {};
        }
        if (packed)
            continue;
        const zip_uint32_t level = static_cast<zip_uint64_t>(xml.size()) >= kFastCompressionFrom ? 1 : 0;
        if (zip_set_file_compression(archive.get(), static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, level) < 0) {
            m_error = QString::fromLocal8Bit(zip_strerror(archive.get()));
            return {};
        }
    }
    // zip_close reports write errors; on success it has freed the archive.
    if (zip_close(archive.get()) < 0) {
        m_error = QString::fromLocal8Bit(zip_strerror(archive.get()));
        return {};
    }
    (void)archive.release();

    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_source_stat(buffer.get(), &stat) < 0 || !(stat.valid & ZIP_STAT_SIZE) ||
        zip_source_open(buffer.get()) < 0) {
        m_error = zipErrorText(zip_source_error(buffer.get()));
        return {};
    }
    QByteArray bytes(static_cast<qsizetype>(stat.size), Qt::Uninitialized);
    const zip_int64_t read = zip_source_read(buffer.get(), bytes.data(), stat.size);
    zip_source_close(buffer.get());
    if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size) {
        m_error = zipErrorText(zip_source_error(buffer.get()));
        return {};
    }
    return bytes;
}
