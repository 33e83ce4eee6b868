#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QStringList>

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

QByteArray contentTypesXml();
QByteArray packageRelationshipsXml();
QByteArray documentRelationshipsXml();
// The body; fontsUsed receives every font name the document sets, once each, in order of first use.
QByteArray documentXml(const WordDocument& document, QStringList* fontsUsed = nullptr);
QByteArray stylesXml();
QByteArray settingsXml();
QByteArray fontTableXml(const QStringList& fonts);
QByteArray corePropertiesXml(const QDateTime& created);
QByteArray appPropertiesXml();
} // namespace DocxParts
