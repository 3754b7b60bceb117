// A small namespace-aware element tree read from network XML with fixed limits, so a hostile or
// broken answer costs bounded memory and fails cleanly.
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

namespace onvif {

class XmlNode
{
public:
    QString ns;
    QString name; // local name
    QString text; // character data directly inside the element, trimmed
    std::vector<std::pair<QString, QString>> attributes; // local name, value
    std::vector<std::unique_ptr<XmlNode>> children;
    XmlNode* parent = nullptr;
    std::vector<std::pair<QString, QString>> namespaceDecls; // prefix, uri declared here

    // First child with this namespace (empty: any) and local name, or null.
    const XmlNode* child(const QString& localName, const QString& nameSpace = {}) const;
    std::vector<const XmlNode*> childrenNamed(const QString& localName,
                                              const QString& nameSpace = {}) const;
    // Follows a path of local names, each step the first match.
    const XmlNode* path(std::initializer_list<const char*> localNames) const;
    // First element of this name anywhere below, depth first.
    const XmlNode* find(const QString& localName, const QString& nameSpace = {}) const;
    QString attribute(const QString& localName) const;
    QString childText(const QString& localName) const;
    // Splits a QName written as element text ("ter:NotAuthorized") into its namespace, resolved
    // through the declarations in scope, and its local part.
    std::pair<QString, QString> resolveQName(const QString& qname) const;

    // Parses a whole document; null with *error set when it is malformed, truncated or over the
    // limits.
    static std::unique_ptr<XmlNode> parse(const QByteArray& xml, QString* error = nullptr);

    static constexpr qsizetype kMaxBytes = 4 * 1024 * 1024;
    static constexpr int kMaxDepth = 48;
    static constexpr int kMaxElements = 50000;
    static constexpr qsizetype kMaxText = 64 * 1024;
};

} // namespace onvif
