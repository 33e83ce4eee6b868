#include "document/docx/DocxParts.h"

namespace DocxParts {
const char* const kContentTypesPath = "[Content_Types].xml";
const char* const kPackageRelationshipsPath = "_rels/.rels";
const char* const kDocumentPath = "word/document.xml";
const char* const kDocumentRelationshipsPath = "word/_rels/document.xml.rels";
const char* const kStylesPath = "word/styles.xml";
const char* const kSettingsPath = "word/settings.xml";
const char* const kFontTablePath = "word/fontTable.xml";
const char* const kCorePropertiesPath = "docProps/core.xml";
const char* const kAppPropertiesPath = "docProps/app.xml";

QByteArray contentTypesXml(bool embedsFonts)
{
    QByteArray out = QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>");
    if (embedsFonts)
        out += "<Default Extension=\"odttf\" "
               "ContentType=\"application/vnd.openxmlformats-officedocument.obfuscatedFont\"/>";
    out += QByteArrayLiteral(
        "<Override PartName=\"/word/document.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
        "<Override PartName=\"/word/styles.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
        "<Override PartName=\"/word/settings.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml\"/>"
        "<Override PartName=\"/word/fontTable.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.fontTable+xml\"/>"
        "<Override PartName=\"/docProps/core.xml\" "
        "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
        "<Override PartName=\"/docProps/app.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.extended-properties+xml\"/>"
        "</Types>");
    return out;
}
} // namespace DocxParts
