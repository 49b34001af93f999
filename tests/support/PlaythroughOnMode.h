#pragma once
// The fixture of the playthroughs that play one new game per mode the title
// menu offers (the mode is the test's parameter): the driver, a skip (a
// failure under make test) when no renderer can be had, and what the play
// took printed at the end.
#include "support/MissingDevice.h"
#include "support/PlaythroughDriver.h"

#include <gtest/gtest.h>

#include <iostream>
#include <string>

class PlaythroughOnMode : public testing::TestWithParam<PlayMode> {
protected:
	void SetUp() override
	{
		std::string whyNot;
		if (!play.Prepare(whyNot))
			SKIP_FOR_MISSING_DEVICE() << whyNot;
	}

	void TearDown() override { std::cout << "[ tally    ] " << GetParam().name << ": " << play.TallyText() << "\n"; }

	PlaythroughDriver play;
};

// Test names end in the mode's name.
inline std::string ModeName(const testing::TestParamInfo<PlayMode> &mode) { return mode.param.name; }
