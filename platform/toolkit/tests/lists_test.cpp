#include <gtest/gtest.h>

#include "toolkit/component.h"
#include "toolkit/events.h"
#include "toolkit/exception.h"
#include "toolkit/string_list.h"
#include "toolkit/thread_list.h"

namespace {

TEST(StringList, UnsortedKeepsOrderAndChecksIndexes)
{
    TStringList l;
    EXPECT_EQ(l.Add("b"), 0);
    EXPECT_EQ(l.Add("a"), 1);
    l.Insert(0, "c");
    l.Put(1, "B");
    EXPECT_EQ(l.Text(), "c\r\nB\r\na\r\n");
    EXPECT_EQ(l.IndexOf("b"), 1);
    EXPECT_EQ(l.IndexOf("zz"), -1);
    l.Delete(0);
    EXPECT_EQ(l.Count(), 2);
    EXPECT_THROW(l.Get(2), EListError);
    EXPECT_THROW(l.Delete(-1), EListError);
}

TEST(StringList, SortedAddsInPlaceWithoutRegardToCase)
{
    TStringList l;
    l.Add("pear");
    l.Add("Apple");
    l.SetSorted(true);
    EXPECT_EQ(l[0], "Apple");
    EXPECT_EQ(l.Add("banana"), 1);
    EXPECT_EQ(l.Add("APRICOT"), 1);
    EXPECT_EQ(l.Text(), "Apple\r\nAPRICOT\r\nbanana\r\npear\r\n");
}

TEST(AnsiCompareText, IgnoresCase)
{
    EXPECT_EQ(AnsiCompareText("Host", "hOST"), 0);
    EXPECT_LT(AnsiCompareText("a", "B"), 0);
    EXPECT_GT(AnsiCompareText("ab", "A"), 0);
}

struct Probe : TComponent {
    Probe(TComponent* owner, int* deaths) : TComponent(owner), deaths_(deaths) {}
    ~Probe() override { ++*deaths_; }
    int* deaths_;
};

TEST(Component, OwnerFreesWhatItOwnsAndChildrenLeaveTheirOwner)
{
    int deaths = 0;
    auto* root = new TComponent(nullptr);
    auto* a = new Probe(root, &deaths);
    auto* b = new Probe(root, &deaths);
    a->SetName("a");
    EXPECT_EQ(root->ComponentCount(), 2);
    EXPECT_EQ(root->FindComponent("a"), a);
    EXPECT_EQ(b->Owner(), root);
    delete a;
    EXPECT_EQ(root->ComponentCount(), 1);
    root->SetDesigning(true);
    EXPECT_TRUE(b->HasState(csDesigning));
    delete root;
    EXPECT_EQ(deaths, 2);
}

struct Listener {
    void OnNotify(TObject* sender) { last = sender; ++calls; }
    TObject* last = nullptr;
    int calls = 0;
};

TEST(Events, FireOnlyWhenAssigned)
{
    TNotifyEvent e;
    EXPECT_FALSE(e.Assigned());
    e(nullptr);  // nothing happens
    Listener l;
    TObject sender;
    e = TNotifyEvent(&l, &Listener::OnNotify);
    EXPECT_TRUE(e.Assigned());
    e(&sender);
    EXPECT_EQ(l.calls, 1);
    EXPECT_EQ(l.last, &sender);
    e = nullptr;
    e(&sender);
    EXPECT_EQ(l.calls, 1);
    bool handled = false;
    TEvent<bool&> h = [](bool& handled_) { handled_ = true; };
    h(handled);
    EXPECT_TRUE(handled);
}

TEST(ThreadList, AddRemoveAndVisitUnderTheLock)
{
    TThreadList<int> l;
    l.Add(1);
    l.Add(2);
    l.Add(3);
    l.Remove(2);
    int sum = 0;
    l.ForEach([&](int v) { sum += v; });
    EXPECT_EQ(sum, 4);
    EXPECT_EQ(l.Count(), 2);
}

}  // namespace
