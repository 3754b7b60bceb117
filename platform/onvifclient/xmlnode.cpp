/*
 * Reads XML into a tree of elements and answers lookups on it. parse() walks the stream reader's
 * tokens with a stack of open elements and gives up at the first broken limit or error, so callers
 * get a whole tree or null. Each element owns its children and points back to its parent, which is
 * how resolveQName() reaches declarations made further out. The lookups return plain pointers into
 * the tree, valid only while its root is alive.
 */
#include "xmlnode.h"

#include <QStringDecoder>
#include <QXmlStreamReader>
#include <optional>

namespace onvif {

namespace {
bool matches(const XmlNode& n, const QString& localName, const QString& nameSpace)
{
    return n.name == localName && (nameSpace.isEmpty() || n.ns == nameSpace);
}

// Devices declare encodings their bytes are not in (a UTF-16 declaration over UTF-8 text): bytes
// that read as UTF-8 are taken as UTF-8 whatever the declaration says. UTF-16 text has zero bytes.
std::optional<QString> asUtf8(const QByteArray& xml)
{
    // No value means the raw bytes go to the reader, which then works out the encoding itself.
    if (xml.contains('\0'))
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(xml);
    if (utf8.hasError())
        return std::nullopt;
    return text;
}
} // namespace

const XmlNode* XmlNode::child(const QString& localName, const QString& nameSpace) const
{
    for (const auto& c : children)
        if (matches(*c, localName, nameSpace))
            return c.get();
    return nullptr;
}

std::vector<const XmlNode*> XmlNode::childrenNamed(const QString& localName,
                                                   const QString& nameSpace) const
{
    std::vector<const XmlNode*> out;
    for (const auto& c : children)
        if (matches(*c, localName, nameSpace))
            out.push_back(c.get());
    return out;
}

const XmlNode* XmlNode::path(std::initializer_list<const char*> localNames) const
{
    // Each step commits to the first child of that name in any namespace; a later sibling is not
    // tried if the rest of the path fails below the first. An empty path returns this element.
    const XmlNode* n = this;
    for (const char* step : localNames) {
        n = n->child(QString::fromLatin1(step));
        if (!n)
            return nullptr;
    }
    return n;
}

const XmlNode* XmlNode::find(const QString& localName, const QString& nameSpace) const
{
    // A match deep inside an earlier child comes before a later direct child. The element the
    // search starts from is not tested itself.
    for (const auto& c : children) {
        if (matches(*c, localName, nameSpace))
            return c.get();
        if (const XmlNode* below = c->find(localName, nameSpace))
            return below;
    }
    return nullptr;
}

QString XmlNode::attribute(const QString& localName) const
{
    // Only local names are compared, so of two attributes differing just in prefix the first is
    // returned. A missing attribute reads as an empty string.
    for (const auto& [key, value] : attributes)
        if (key == localName)
            return value;
    return {};
}

QString XmlNode::childText(const QString& localName) const
{
    const XmlNode* c = child(localName);
    return c ? c->text : QString();
}

std::pair<QString, QString> XmlNode::resolveQName(const QString& qname) const
{
    const QString trimmed = qname.trimmed();
    const qsizetype colon = trimmed.indexOf(u':');
    // Without a colon the prefix is empty, which matches a default namespace declaration. In
    // "ter:NotAuthorized" the colon is at 3, giving "ter" and "NotAuthorized".
    const QString prefix = colon < 0 ? QString() : trimmed.left(colon);
    const QString local = colon < 0 ? trimmed : trimmed.mid(colon + 1);
    // The search goes from this element outwards, so an inner declaration hides an outer one with
    // the same prefix.
    for (const XmlNode* n = this; n; n = n->parent)
        for (const auto& [p, uri] : n->namespaceDecls)
            if (p == prefix)
                return {uri, local};
    // An undeclared prefix yields an empty namespace, but the local part is still returned.
    return {QString(), local};
}

std::unique_ptr<XmlNode> XmlNode::parse(const QByteArray& xml, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return nullptr;
    };
    if (xml.size() > kMaxBytes)
        return fail(QStringLiteral("document too large"));
    QXmlStreamReader reader;
    // Text passed as a QString is already decoded, so the encoding named in the XML declaration no
    // longer matters.
    if (const std::optional<QString> text = asUtf8(xml))
        reader.addData(*text);
    else
        reader.addData(xml);
    std::unique_ptr<XmlNode> root;
    // Holds the open elements, outermost first. The pointers own nothing: root owns the tree, so
    // returning early frees whatever was built.
    std::vector<XmlNode*> stack;
    int elements = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            if (++elements > kMaxElements)
                return fail(QStringLiteral("too many elements"));
            // The stack holds the ancestors of the new element: with 48 open, the next one is
            // refused. This also bounds the recursion in find() and in freeing the tree.
            if (static_cast<int>(stack.size()) >= kMaxDepth)
                return fail(QStringLiteral("nested too deeply"));
            auto node = std::make_unique<XmlNode>();
            node->ns = reader.namespaceUri().toString();
            node->name = reader.name().toString();
            for (const QXmlStreamNamespaceDeclaration& d : reader.namespaceDeclarations())
                node->namespaceDecls.emplace_back(d.prefix().toString(),
                                                  d.namespaceUri().toString());
            for (const QXmlStreamAttribute& a : reader.attributes())
                node->attributes.emplace_back(a.name().toString(), a.value().toString());
            // Taken before the move, which leaves node empty. The element itself stays where it is
            // on the heap, so this pointer and the children's parent pointers remain valid.
            XmlNode* raw = node.get();
            if (stack.empty()) {
                if (root)
                    return fail(QStringLiteral("more than one root element"));
                root = std::move(node);
            } else {
                node->parent = stack.back();
                stack.back()->children.push_back(std::move(node));
            }
            stack.push_back(raw);
            break;
        }
        case QXmlStreamReader::EndElement:
            // Text can arrive in several pieces around child elements, so it is trimmed only once
            // complete. Trimming each piece would join the words of "one <b/> two".
            stack.back()->text = stack.back()->text.trimmed();
            stack.pop_back();
            break;
        case QXmlStreamReader::Characters:
            if (!stack.empty()) {
                // The limit applies to each element's own text and is checked before appending, so
                // the stored text never exceeds it.
                if (stack.back()->text.size() + reader.text().size() > kMaxText)
                    return fail(QStringLiteral("text too long"));
                stack.back()->text += reader.text();
            }
            break;
        case QXmlStreamReader::DTD:
            // Entity declarations are how XML bombs start; SOAP forbids a DTD anyway.
            return fail(QStringLiteral("document type declarations are refused"));
        default:
            break;
        }
    }
    // A reader error also ends the loop, as does input that stops halfway, so a partly built tree
    // is discarded here.
    if (reader.hasError())
        return fail(reader.errorString());
    if (!root)
        return fail(QStringLiteral("no root element"));
    return root;
}

} // namespace onvif
