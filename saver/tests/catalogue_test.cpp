#include "catalogue.h"

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include <platform_ext.h>

#include "rdir.h"
#include "shell_fixture.h"

namespace {

class CatalogueTest : public ShellTest {
protected:
    std::multiset<std::string> listed() const {
        std::multiset<std::string> paths;
        for (const CatalogueEntry* e = catalogue_head; e != nullptr; e = e->next) {
            paths.insert(e->path);
        }
        return paths;
    }
    std::string expected_path(const std::string& name) const {
        char path[CATALOGUE_PATH_SIZE];
        return rdir_make_pathname(path, temp_.path().c_str(), name.c_str());
    }
};

TEST_F(CatalogueTest, FindsOnlySceneFilesWhateverTheirCase) {
    temp_.touch("a.gmv");
    temp_.touch("B.GMV");
    temp_.touch("c.gmv.txt");
    temp_.touch("readme.txt");
    catalogue_find_in(temp_.path().c_str());
    EXPECT_EQ(listed(), (std::multiset<std::string>{expected_path("a.gmv"), expected_path("B.GMV")}));
    EXPECT_EQ(catalogue_cursor, nullptr);
    EXPECT_EQ(catalogue_current, nullptr);
}

TEST_F(CatalogueTest, EmptyOrMissingDirectoryGivesAnEmptyList) {
    catalogue_find_in(temp_.path().c_str());
    EXPECT_EQ(catalogue_head, nullptr);
    catalogue_find_in((temp_.path() / "missing").c_str());
    EXPECT_EQ(catalogue_head, nullptr);
}

TEST_F(CatalogueTest, FindingAgainReplacesTheList) {
    temp_.touch("a.gmv");
    catalogue_find_in(temp_.path().c_str());
    catalogue_cursor = catalogue_head;
    catalogue_find_in(temp_.path().c_str());
    EXPECT_EQ(listed().size(), 1u);
    EXPECT_EQ(catalogue_cursor, nullptr);
}

TEST_F(CatalogueTest, PathsTooLongForTheEntryAreLeftOutNotCut) {
    const std::string directory = temp_.path().string();
    // A name that makes the full path exactly one byte too long, and one that just fits.
    const std::size_t room = CATALOGUE_PATH_SIZE - 1 - directory.size() - 1;
    const std::string fits = std::string(room - 4, 'f') + ".gmv";
    const std::string too_long = std::string(room - 3, 'l') + ".gmv";
    temp_.touch(fits);
    temp_.touch(too_long);
    catalogue_find_in(directory.c_str());
    EXPECT_EQ(listed(), std::multiset<std::string>{expected_path(fits)});
    EXPECT_EQ(std::string(catalogue_head->path).size(), CATALOGUE_PATH_SIZE - 1u);
}

TEST_F(CatalogueTest, DirectoryTooLongForThePatternGivesAnEmptyList) {
    const std::string directory = temp_.path().string() + "/" + std::string(250, 'd');
    catalogue_find_in(directory.c_str());
    EXPECT_EQ(catalogue_head, nullptr);
}

TEST_F(CatalogueTest, FreeEmptiesEverything) {
    temp_.touch("a.gmv");
    temp_.touch("b.gmv");
    catalogue_find_in(temp_.path().c_str());
    catalogue_cursor = catalogue_head->next;
    catalogue_current = catalogue_head;
    catalogue_free();
    EXPECT_EQ(catalogue_head, nullptr);
    EXPECT_EQ(catalogue_cursor, nullptr);
    EXPECT_EQ(catalogue_current, nullptr);
    catalogue_free();  // a second free is harmless
}

TEST_F(CatalogueTest, RemoveUnlinksAndMovesTheCursorOn) {
    temp_.touch("a.gmv");
    temp_.touch("b.gmv");
    temp_.touch("c.gmv");
    catalogue_find_in(temp_.path().c_str());
    CatalogueEntry* first = catalogue_head;
    CatalogueEntry* second = first->next;
    CatalogueEntry* third = second->next;
    catalogue_cursor = second;
    catalogue_current = second;
    catalogue_remove(second);
    EXPECT_EQ(catalogue_head, first);
    EXPECT_EQ(first->next, third);
    EXPECT_EQ(catalogue_cursor, third);
    EXPECT_EQ(catalogue_current, nullptr);
    catalogue_remove(first);
    EXPECT_EQ(catalogue_head, third);
    EXPECT_EQ(third->next, nullptr);
}

TEST_F(CatalogueTest, FailedAllocationsDropFilesWithoutLeaks) {
    temp_.touch("a.gmv");
    temp_.touch("b.gmv");
    temp_.touch("c.gmv");
    const long live = platform_global_blocks_live();
    std::size_t previous = 0;
    for (long allowed = 0; allowed <= 8; ++allowed) {
        platform_fail_allocations_after(allowed);
        catalogue_find_in(temp_.path().c_str());
        platform_fail_allocations_reset();
        const std::size_t count = listed().size();
        EXPECT_GE(count, previous) << "allowing more allocations never lists fewer files";
        EXPECT_LE(count, 3u);
        previous = count;
        catalogue_free();
        EXPECT_EQ(platform_global_blocks_live(), live);
    }
    EXPECT_EQ(previous, 3u);
}

// catalogue_find looks beside the running program: a copy of this test program, run from a directory of
// its own, lists what it finds there.
class CatalogueBesideProgram : public CatalogueTest {
protected:
    std::multiset<std::string> run_copy_in(const std::filesystem::path& directory) {
        const std::vector<std::string> lines = run_copy_of_self(directory, "CatalogueBesideProgram.Child");
        return std::multiset<std::string>(lines.begin(), lines.end());
    }
};

TEST_F(CatalogueBesideProgram, Child) {
    const char* out = std::getenv("SHELL_CHILD_OUT");
    if (out == nullptr) {
        GTEST_SKIP() << "runs only in the copy started by the other tests of this suite";
    }
    catalogue_find();
    std::ofstream file(out);
    for (const CatalogueEntry* e = catalogue_head; e != nullptr; e = e->next) {
        file << e->path << '\n';
    }
}

TEST_F(CatalogueBesideProgram, FindsTheScenesOfTheProgramsDirectory) {
    temp_.touch("one.gmv");
    temp_.touch("other.txt");
    EXPECT_EQ(run_copy_in(temp_.path()), std::multiset<std::string>{expected_path("one.gmv")});
}

TEST_F(CatalogueBesideProgram, AProgramPathTooLongToHoldFindsNothing) {
    std::filesystem::path deep = temp_.path();
    while (deep.string().size() < CATALOGUE_PATH_SIZE) {
        deep /= std::string(60, 'd');
    }
    std::filesystem::create_directories(deep);
    std::ofstream(deep / "one.gmv") << "x";
    EXPECT_TRUE(run_copy_in(deep).empty());
}

}  // namespace
