#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/NameHash.h"

// A holder's reference to a shared resource: the object and the key under
// which its cache keeps it. Key 0 marks an object that no cache manages (a
// handle made around a bare pointer); releasing such a handle does nothing.
// A plain value, copied freely.
template <typename T>
class CacheHandle {
public:
	CacheHandle() = default;
	CacheHandle(T *object, uint16_t key) : object(object), key(key) {}

	T *Get() const { return object; }
	uint16_t GetKey() const { return key; }
	bool IsValid() const { return object != nullptr; }

	T *object = nullptr;
	uint16_t key = 0;
};

// A name-keyed cache of shared drawing resources (fonts, materials, model
// readers), one per resource type. It counts the holders of each object, but
// never destroys anything: an entry whose count falls to zero stays, with its
// object, and is handed out again by the next lookup. Keys are chosen by the
// callers (usually a name hash, or the sum of two), so different names can
// share a key: an entry cached by name remembers the names it was read from,
// a lookup by name takes only an entry of the same names, and a second name
// pair whose key is taken is cached beside the first under the same key. A
// handle names its entry by key and object. Main thread only.
template <typename T>
class CacheMap {
public:
	using Handle = CacheHandle<T>;

	virtual ~CacheMap() = default;

	// The program-wide cache of this type, built on first use.
	static CacheMap &GetInstance()
	{
		static CacheMap instance;
		return instance;
	}

	// Counts one more user and returns the cached handle, or the null handle
	// (invalid, key 0) when the key is not cached. Of entries that share the
	// key, the first cached.
	const Handle &Find(uint16_t key)
	{
		auto found = entries.find(key);
		return found == entries.end() ? NullHandle() : Use(found->second);
	}

	// As Find, taking only the entry cached under the same names (compared
	// letter for letter): one file's object is never handed out for another's.
	const Handle &Find(uint16_t key, std::string_view first, std::string_view second)
	{
		Entry *entry = FindNamed(key, first, second);
		return entry == nullptr ? NullHandle() : Use(*entry);
	}

	const Handle &FindByName(const char *name) { return Find(HashName(name), NameOf(name), {}); }

	// Stores the object under the key with no users yet: the creator takes its
	// first use through the Find that follows. A key already cached is never
	// replaced; then false is returned and the object stays the caller's.
	bool Insert(uint16_t key, T *object)
	{
		if (entries.count(key) != 0) {
			Log("Cache replace not allowed!");
			return false;
		}
		entries.emplace(key, Entry{Handle(object, key), 0, {}, {}, false});
		return true;
	}

	// As Insert, for an object read from the names: another name pair's entry
	// under the same key stays, and this one is cached beside it. Only an
	// entry of the same names is never replaced.
	bool Insert(uint16_t key, std::string_view first, std::string_view second, T *object)
	{
		if (FindNamed(key, first, second) != nullptr) {
			Log("Cache replace not allowed!");
			return false;
		}
		entries.emplace(key, Entry{Handle(object, key), 0, std::string(first), std::string(second), true});
		return true;
	}

	bool InsertByName(const char *name, T *object) { return Insert(HashName(name), NameOf(name), {}, object); }

	// One more user for a holder that copies an existing handle. A handle of
	// a key alone (no object) shares the key's first entry.
	const Handle &Share(const Handle &handle)
	{
		if (handle.object == nullptr) {
			return Find(handle.key);
		}
		Entry *entry = FindHeld(handle);
		return entry == nullptr ? NullHandle() : Use(*entry);
	}

	// The first key after the handle's own (wrapping within 16 bits) with no
	// entry, for caching a modified copy beside its source. 0 when every key is
	// taken.
	uint16_t NextFreeKey(const Handle &handle) const
	{
		constexpr uint32_t kKeyCount = 65536; // distinct 16-bit keys
		uint16_t key = handle.key;
		for (uint32_t step = 0; step < kKeyCount; ++step) {
			++key;
			if (entries.count(key) == 0) {
				return key;
			}
		}
		return 0;
	}

	// Gives one use back. False for a handle the cache does not manage (key 0,
	// no object, or a key and object it does not hold); the count never goes
	// below zero. The handle itself is left for the holder to reset.
	bool Release(const Handle &handle)
	{
		if (handle.key == 0 || handle.object == nullptr || entries.empty()) {
			return false;
		}
		Entry *entry = FindHeld(handle);
		if (entry == nullptr) {
			LogDebug("Unmanaged instance\n");
			return false;
		}
		if (entry->users > 0) {
			--entry->users;
		} else if (entry->users < 0) {
			Log("Negative users.");
		}
		return true;
	}

	// The number of holders of a key (its first entry); 0 when the key is not
	// cached.
	int16_t GetUsers(uint16_t key) const
	{
		auto found = entries.find(key);
		return found == entries.end() ? 0 : found->second.users;
	}

	// The number of holders of the handle's entry; 0 when it is not cached.
	int16_t GetUsers(const Handle &handle) const
	{
		const Entry *entry = FindHeldIn(entries, handle);
		return entry == nullptr ? 0 : entry->users;
	}

private:
	struct Entry {
		Handle handle;
		int16_t users = 0;
		std::string first; // the names the object was read from
		std::string second;
		bool named = false; // cached by names; otherwise found by key alone
	};

	static const Handle &NullHandle()
	{
		static const Handle nullHandle;
		return nullHandle;
	}

	static std::string_view NameOf(const char *name) { return name != nullptr ? name : ""; }

	const Handle &Use(Entry &entry)
	{
		// A count that cannot grow any further stops; objects are never freed
		// through the cache, so a saturated count only keeps one alive.
		if (entry.users < std::numeric_limits<int16_t>::max()) {
			++entry.users;
		}
		return entry.handle;
	}

	Entry *FindNamed(uint16_t key, std::string_view first, std::string_view second)
	{
		auto [from, to] = entries.equal_range(key);
		for (auto it = from; it != to; ++it) {
			Entry &entry = it->second;
			if (entry.named && entry.first == first && entry.second == second) {
				return &entry;
			}
		}
		return nullptr;
	}

	Entry *FindHeld(const Handle &handle) { return FindHeldIn(entries, handle); }

	// The entry of the handle's key and object; null when there is none.
	template <typename Entries>
	static auto FindHeldIn(Entries &all, const Handle &handle) -> decltype(&all.begin()->second)
	{
		auto [from, to] = all.equal_range(handle.key);
		for (auto it = from; it != to; ++it) {
			if (it->second.handle.object == handle.object) {
				return &it->second;
			}
		}
		return nullptr;
	}

	// Entries of one key stay in the order they were cached; their addresses
	// never move, so handed-out handle references stay good.
	std::multimap<uint16_t, Entry> entries;
};
