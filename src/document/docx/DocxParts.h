#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <map>
#include <set>
#include <vector>

class WordDocument;

// One writer per part of the .docx package; each returns the part's complete XML in UTF-8.
namespace DocxParts {
extern const char* const kContentTypesPath;
extern const char* const kPackageRelationshipsPath;
extern const char* const kDocumentPath;
extern const char* const kDocumentRelationshipsPath;
extern const char* const kStylesPath;
extern const char* const kSettingsPath;
extern const char* const kFontTablePath;
extern const char* const kCorePropertiesPath;
extern const char* const kAppPropertiesPath;
extern const char* const kFontTableRelationshipsPath;

// A face the document carries (docx/EmbeddedFonts.cpp): its part, word/fonts/fontN.odttf, holds the face cut down
// to the document's characters and obfuscated with the key, as Word stores embedded faces.
struct EmbeddedFont
{
    QString name; // as the document names it
    QString partName;
    QString relationshipId; // from the font table
    QUuid key;
    QByteArray data;
};

QByteArray contentTypesXml(bool embedsFonts = false);
QByteArray packageRelationshipsXml();
QByteArray documentRelationshipsXml();
// The body; fontsUsed receives every font name the document sets, once each, in order of first use. With pieces,
// the part is handed to it as it is written, a few megabytes at a time, each piece ending between two paragraphs
// or tables; what is left is returned.
QByteArray documentXml(const WordDocument& document, QStringList* fontsUsed = nullptr,
                       const std::function<void(QByteArray&&)>& pieces = {});
QByteArray stylesXml();
QByteArray settingsXml(bool embedsFonts = false);
QByteArray fontTableXml(const QStringList& fonts, const std::vector<EmbeddedFont>& embedded = {});
QByteArray fontTableRelationshipsXml(const std::vector<EmbeddedFont>& fonts);

// The characters document.xml sets in each font, gathered from the part whole or piece by piece as documentXml
// hands it out (a piece starts and ends between two paragraphs or tables).
class FontCharacters
{
public:
    void scan(QByteArrayView documentXml);
    // Those of fonts, in code point order; fonts the document sets no text in are absent.
    std::map<QString, std::vector<char32_t>> byFont(const QStringList& fonts) const;

private:
    std::map<QString, std::set<char32_t>> m_found;
};
// The faces among fonts that the document embeds, each cut down to the characters the document sets in it.
std::vector<EmbeddedFont> embeddedFonts(const FontCharacters& characters, const QStringList& fonts);
// The characters document.xml sets in each of fonts, in code point order; fonts it sets no text in are absent.
std::map<QString, std::vector<char32_t>> charactersByFont(const QByteArray& documentXml, const QStringList& fonts);
// A font obfuscated with the key as an embedded font part holds it; the same call restores it.
QByteArray obfuscatedFont(QByteArray font, const QUuid& key);
QByteArray corePropertiesXml(const QDateTime& created);
QByteArray appPropertiesXml();
} // namespace DocxParts
