#include "document/docx/DocxWriter.h"

#include "document/WordDocument.h"
#include "document/docx/DocxParts.h"

#include <zip.h>

#include <memory>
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
} // namespace

DocxWriter::DocxWriter(const WordDocument& document) : m_document(document) {}

QByteArray DocxWriter::toByteArray()
{
    m_error.clear();
    QStringList fonts{QStringLiteral("Times New Roman"), QStringLiteral("宋体")};
    QStringList used;
    QByteArray document = DocxParts::documentXml(m_document, &used);
    for (const QString& font : std::as_const(used)) {
        if (!fonts.contains(font))
            fonts.append(font);
    }
    // The faces a school computer may lack travel with the document.
    std::vector<DocxParts::EmbeddedFont> embedded = DocxParts::embeddedFonts(document, fonts);
    const bool embedsFonts = !embedded.empty();

    std::vector<std::pair<QByteArray, QByteArray>> parts;
    parts.emplace_back(DocxParts::kContentTypesPath, DocxParts::contentTypesXml(embedsFonts));
    parts.emplace_back(DocxParts::kPackageRelationshipsPath, DocxParts::packageRelationshipsXml());
    parts.emplace_back(DocxParts::kCorePropertiesPath, DocxParts::corePropertiesXml(QDateTime::currentDateTimeUtc()));
    parts.emplace_back(DocxParts::kAppPropertiesPath, DocxParts::appPropertiesXml());
    parts.emplace_back(DocxParts::kDocumentPath, std::move(document));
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

    for (const auto& [name, xml] : parts) {
        zip_source_t* source =
            zip_source_buffer(archive.get(), xml.constData(), static_cast<zip_uint64_t>(xml.size()), 0);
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
    // The parts are in the zip now: a drawn sheet's document part is a hundred megabytes, let go of before the
    // zip is copied out.
    std::vector<std::pair<QByteArray, QByteArray>>().swap(parts);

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
