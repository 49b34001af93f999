#pragma once

#include "objects/Prop.h"

// A scroll to read, lying on the ground or on a table. The one named "table"
// lies on the table beside it and gives up its name, so scripts find the
// table's own object rather than it; the one named "ground news" is a
// place's news sheet, with a lined look of its own.
class PropScroll : public Prop {
public:
	static constexpr uint32_t kKind = 15;
	static constexpr const char *kNewsName = "ground news";

	PropScroll() : Prop(kKind) {}

	void Start() override;
	void AddLooks(std::vector<EntityLook> &looks) const override;

private:
	// The news sheet has a texture of its own.
	bool IsNews() const;
};
