#include "document/docx/DocxParts.h"

#include "document/XmlBuffer.h"

namespace {
// What Word records for the fonts the worksheets name, so that a machine without them picks a close match.
struct KnownFont
{
    const char16_t* name;
    const char16_t* altName;
    const char* panose;
    const char* charset;
    const char* family;
    const char* pitch;
};

constexpr KnownFont kKnownFonts[] = {
    {u"Times New Roman", nullptr, "02020603050405020304", "00", "roman", "variable"},
    {u"宋体", u"SimSun", "02010600030101010101", "86", "auto", "variable"},
    {u"黑体", u"SimHei", "02010609060101010101", "86", "modern", "fixed"},
    {u"微软雅黑", u"Microsoft YaHei", "020B0503020204020204", "86", "swiss", "variable"},
    {u"楷体", u"KaiTi", "02010609060101010101", "86", "modern", "fixed"},
};
} // namespace

namespace DocxParts {
QByteArray fontTableXml(const QStringList& fonts, const std::vector<EmbeddedFont>& embedded)
{
    XmlBuffer out;
    out.raw("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            "<w:fonts xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"");
    if (!embedded.empty())
        out.raw(" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"");
    out.raw(">");
    for (const QString& name : fonts) {
        out.raw("<w:font w:name=\"").attribute(name).raw("\">");
        for (const KnownFont& known : kKnownFonts) {
            if (name != QStringView(known.name))
                continue;
            if (known.altName)
                out.raw("<w:altName w:val=\"").attribute(QStringView(known.altName)).raw("\"/>");
            out.raw("<w:panose1 w:val=\"").raw(known.panose).raw("\"/>");
            out.raw("<w:charset w:val=\"").raw(known.charset).raw("\"/>");
            out.raw("<w:family w:val=\"").raw(known.family).raw("\"/>");
            out.raw("<w:pitch w:val=\"").raw(known.pitch).raw("\"/>");
            break;
        }
        for (const EmbeddedFont& font : embedded) {
            if (font.name != name)
                continue;
            out.raw("<w:embedRegular w:fontKey=\"").raw(font.key.toString(QUuid::WithBraces).toUpper().toLatin1());
            out.raw("\" w:subsetted=\"1\" r:id=\"").attribute(font.relationshipId).raw("\"/>");
        }
        out.raw("</w:font>");
    }
    out.raw("</w:fonts>");
    return out.take();
}
} // namespace DocxParts
