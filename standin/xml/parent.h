#pragma once

// What the stand-in reads of a parsed tree beyond the host's interface.
class XMLTreeNode;

namespace standin {

// The element a node is a child of, null for the document element.
const XMLTreeNode* parentNode(const XMLTreeNode& node);

}  // namespace standin
