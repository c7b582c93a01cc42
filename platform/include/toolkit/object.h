// Roots of the toolkit's class tree.
#pragma once

class TObject {
public:
    virtual ~TObject() = default;
};

// An object with properties that can be copied from another of its kind.
class TPersistent : public TObject {
public:
    virtual void Assign(const TPersistent& source);
};
