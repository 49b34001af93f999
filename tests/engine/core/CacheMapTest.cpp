/*
 * Checks the use counting of CacheMap: Insert stores an object under a 16-bit key without taking a
 * use, Find, FindByName and Share each add one, and Release takes one away, stopping at zero.
 * Handles carry object and key, and Release, GetUsers and NextFreeKey work from them. A refused
 * Insert prints a line and a refused Release changes no count. Entries keyed by colliding names
 * are told apart by their names, and GetInstance gives one program-wide cache.
 */
#include <gtest/gtest.h>

#include "engine/core/CacheMap.h"

namespace {

struct Thing {
	int id = 0;
};

}

TEST(CacheMap, CountsUsersDownToZeroAndNoFurther)
{
	CacheMap<Thing> cache;
	Thing thing{1};
	EXPECT_FALSE(cache.Find(7).IsValid());
	// A miss gives an invalid handle whose key reads 0.
	EXPECT_EQ(cache.Find(7).GetKey(), 0);

	ASSERT_TRUE(cache.Insert(7, &thing));
	EXPECT_EQ(cache.GetUsers(7), 0); // inserting takes no use
	const CacheHandle<Thing> handle = cache.Find(7);
	EXPECT_EQ(handle.Get(), &thing);
	EXPECT_EQ(handle.GetKey(), 7);
	EXPECT_EQ(cache.Share(handle).Get(), &thing);
	// One use from the Find above and one from Share; Get takes none.
	EXPECT_EQ(cache.GetUsers(7), 2);

	testing::internal::CaptureStdout();
	const int16_t expected[] = {1, 0, 0};
	// Three releases against two uses: the third still returns true, but the count stays at 0
	// instead of going below it.
	for (int16_t users : expected) {
		SCOPED_TRACE(users);
		EXPECT_TRUE(cache.Release(handle));
		EXPECT_EQ(cache.GetUsers(7), users);
	}
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
	// A released entry keeps its object for the next holder.
	EXPECT_EQ(cache.Find(7).Get(), &thing);
}

TEST(CacheMap, RefusesReplacementAndUnmanagedReleases)
{
	CacheMap<Thing> cache;
	Thing first{1}, second{2};
	EXPECT_FALSE(cache.Release(CacheHandle<Thing>(&first, 7))); // empty cache
	ASSERT_TRUE(cache.Insert(7, &first));
	cache.Find(7);

	testing::internal::CaptureStdout();
	EXPECT_FALSE(cache.Insert(7, &second));
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "Cache replace not allowed!\n");
	EXPECT_EQ(cache.Find(7).Get(), &first);
	// Both uses come from the two Finds; the refused Insert added none.
	EXPECT_EQ(cache.GetUsers(7), 2);

	struct Row {
		const char *name;
		CacheHandle<Thing> handle;
	};
	const Row rows[] = {
		{"key 0 marks an unmanaged object", CacheHandle<Thing>(&first, 0)},
		{"no object", CacheHandle<Thing>(nullptr, 7)},
		{"key not cached", CacheHandle<Thing>(&first, 9)},
	};
	// Release refuses each handle without logging, and the count stays at 2.
	for (const Row &row : rows) {
		SCOPED_TRACE(row.name);
		testing::internal::CaptureStdout();
		EXPECT_FALSE(cache.Release(row.handle));
		EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
		EXPECT_EQ(cache.GetUsers(7), 2);
	}
}

TEST(CacheMap, NamesAndFreeKeys)
{
	CacheMap<Thing> cache;
	Thing thing;
	ASSERT_TRUE(cache.InsertByName("Font Big", &thing));
	EXPECT_EQ(cache.FindByName("Font Big").Get(), &thing);
	// "Font Big" gets the key of "FONTBIG"; the one use comes from FindByName.
	EXPECT_EQ(cache.GetUsers(HashName("FONTBIG")), 1);
	// Another spelling of the same hash names another file.
	EXPECT_FALSE(cache.FindByName("  font big ").IsValid());
	EXPECT_EQ(cache.GetUsers(HashName("FONTBIG")), 1);

	// The results are not checked; these keys only fill the table for NextFreeKey.
	for (uint16_t key : {5, 6, 7, 0, 1})
		cache.Insert(key, &thing);
	struct Row {
		uint16_t from;
		uint16_t free;
	};
	// The search starts after from: from 4 skips 5, 6 and 7 to reach 8, and from 65535 it wraps
	// round, passing 0 and 1, to give 2.
	const Row rows[] = {{4, 8}, {5, 8}, {7, 8}, {8, 9}, {65535, 2}, {65534, 65535}};
	for (const Row &row : rows) {
		SCOPED_TRACE(row.from);
		EXPECT_EQ(cache.NextFreeKey(CacheHandle<Thing>(&thing, row.from)), row.free);
	}

	// The program-wide cache is one: what one call caches, the next finds.
	static Thing shared; // the cache never forgets it, so it outlives the test
	ASSERT_TRUE(CacheMap<Thing>::GetInstance().Insert(4242, &shared));
	// Binding the returned handle to a const reference keeps it alive to the end of the test.
	const CacheHandle<Thing> &found = CacheMap<Thing>::GetInstance().Find(4242);
	EXPECT_EQ(found.Get(), &shared);
	EXPECT_EQ(CacheMap<Thing>::GetInstance().GetUsers(4242), 1);
	EXPECT_TRUE(CacheMap<Thing>::GetInstance().Release(found));
}

TEST(CacheMap, UserCountSaturatesInsteadOfTurningNegative)
{
	CacheMap<Thing> cache;
	Thing thing;
	cache.Insert(3, &thing);
	// 40000 Finds is more than INT16_MAX (32767), so a 16-bit count would overflow without the
	// cap.
	for (int i = 0; i < 40000; ++i)
		cache.Find(3);
	EXPECT_EQ(cache.GetUsers(3), INT16_MAX);
	testing::internal::CaptureStdout();
	// At the cap the Find adds nothing, so one release leaves INT16_MAX - 1.
	EXPECT_TRUE(cache.Release(cache.Find(3)));
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
	EXPECT_EQ(cache.GetUsers(3), INT16_MAX - 1);
}

// Names whose keys meet keep an object each: a lookup takes only the entry
// read from its own names, whatever was cached first, and each entry counts
// and gives back its own users.
TEST(CacheMap, NamesSharingAKeyKeepAnEntryEach)
{
	struct Names {
		const char *first;
		const char *second;
	};
	const Names pilgrim{"models/npc-pl.iqm", "models/blacksmith.iqm"};
	const Names triangle{"models/tri.iqm", "models/tri.iqm"};
	// Only the low 16 bits serve as the key; the two name pairs meet there.
	const uint16_t key = (uint16_t)CombineNameHashes(pilgrim.first, pilgrim.second);
	ASSERT_EQ(key, (uint16_t)CombineNameHashes(triangle.first, triangle.second));

	struct Row {
		const char *order;
		Names earlier;
		Names later;
	};
	const Row rows[] = {{"pilgrim first", pilgrim, triangle}, {"triangle first", triangle, pilgrim}};
	for (const Row &row : rows) {
		SCOPED_TRACE(row.order);
		CacheMap<Thing> cache;
		Thing earlier{1}, later{2}, stranger{3};
		ASSERT_TRUE(cache.Insert(key, row.earlier.first, row.earlier.second, &earlier));
		// The key holds an entry, but other names make this a miss.
		EXPECT_FALSE(cache.Find(key, row.later.first, row.later.second).IsValid());
		testing::internal::CaptureStdout();
		ASSERT_TRUE(cache.Insert(key, row.later.first, row.later.second, &later));
		// The same names with another object are refused as a replacement.
		EXPECT_FALSE(cache.Insert(key, row.later.first, row.later.second, &earlier));
		EXPECT_EQ(testing::internal::GetCapturedStdout(), "Cache replace not allowed!\n");

		const CacheHandle<Thing> laterHandle = cache.Find(key, row.later.first, row.later.second);
		const CacheHandle<Thing> earlierHandle = cache.Find(key, row.earlier.first, row.earlier.second);
		EXPECT_EQ(laterHandle.Get(), &later);
		EXPECT_EQ(earlierHandle.Get(), &earlier);
		EXPECT_EQ(laterHandle.GetKey(), key);
		EXPECT_EQ(earlierHandle.GetKey(), key);
		EXPECT_EQ(cache.Share(laterHandle).Get(), &later);
		// Both handles share one key, yet each counts its own entry: later has its Find plus
		// Share, earlier only its Find.
		EXPECT_EQ(cache.GetUsers(laterHandle), 2);
		EXPECT_EQ(cache.GetUsers(earlierHandle), 1);
		EXPECT_TRUE(cache.Release(earlierHandle));
		EXPECT_EQ(cache.GetUsers(earlierHandle), 0);
		EXPECT_EQ(cache.GetUsers(laterHandle), 2);
		// A key holds other names, not this object: nothing is given back.
		EXPECT_FALSE(cache.Release(CacheHandle<Thing>(&stranger, key)));
		// The shared key is taken, so the search from key - 1 lands on key + 1.
		EXPECT_EQ(cache.NextFreeKey(CacheHandle<Thing>(&later, (uint16_t)(key - 1))), key + 1);
	}
}
