#pragma once

#include "objects/Prop.h"

// A scroll to read, lying on the ground or on a table. The one named "table"
// lies on the table beside it and gives up its name, so scripts find the
// table's own object rather than it. A place's news sheet is titled for the
// place ("Crow Hill News"); the old sheets are named "ground news".
class PropScroll : public Prop {
public:
	static constexpr uint32_t kKind = 15;

	PropScroll() : Prop(kKind) {}

	void Start() override;
	void AddLooks(std::vector<EntityLook> &looks) const override;

	// Whether a scroll of this name is a news sheet, which has a texture of
	// its own.
	static bool IsNewsTitle(const char *name);

private:
	bool IsNews() const;
};
