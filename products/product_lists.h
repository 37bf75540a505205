#pragma once

class QComboBox;
namespace shell {
struct LookupLists;
}

// The product windows offer the names, specs, remarks, brands and units the
// shop has used in boxes of the same kind: one filling for all of them.
namespace products {

struct ProductListBoxes {
    QComboBox* names;
    QComboBox* specs;
    QComboBox* remarks;
    QComboBox* brands;
    QComboBox* units = nullptr;  // a window without a unit box leaves it out
};

// Offers the lookup lists in the boxes; each box keeps the text it has.
void offerProductLists(const ProductListBoxes& boxes, const shell::LookupLists& lookups);

}  // namespace products
