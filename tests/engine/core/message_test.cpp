/*
 * Checks calls made by method name: messages sent to one entity, up through its ancestors or down
 * its subtree, and Event bindings that fire in the order they were added. Results are read from
 * Probe's hits and journal.
 */
#include "fixtures.h"

using namespace engine;
using namespace enginetest;

TEST_F(RuntimeTest, MessagesReachUpwardsAndBroadcastReceivers) {
  Entity& root = rt.createEntity("root");
  Entity& mid = rt.createEntity("mid", &root.transform());
  Entity& leaf = rt.createEntity("leaf", &mid.transform());
  Probe& r = root.addComponent<Probe>();
  Probe& l = leaf.addComponent<Probe>();

  // The climb includes the sender, so leaf and root each gain 2.5, and mid, which has no Probe,
  // does not stop it.
  rt.sendMessageUpwards(leaf, "Hit", 2.5f);
  EXPECT_FLOAT_EQ(r.hits, 2.5f);
  EXPECT_FLOAT_EQ(l.hits, 2.5f);

  rt.broadcastMessage(root, "Hit", 1.0f);
  EXPECT_FLOAT_EQ(r.hits, 3.5f);
  EXPECT_FLOAT_EQ(l.hits, 3.5f);

  rt.sendMessage(mid, "Hit", 1.0f);  // mid has no receiver; optional: silent
  EXPECT_FALSE(logged("has no receiver"));
  rt.sendMessage(mid, "pickAmmo", 5, Receiver::Required);
  EXPECT_TRUE(logged("message 'pickAmmo' sent to 'mid' has no receiver"));
}

TEST_F(RuntimeTest, EventBindingsRunInOrderAndCanToggleEntities) {
  Entity& target = rt.createEntity("t");
  Probe& p = target.addComponent<Probe>();
  Entity& panel = rt.createEntity("panel");
  Event click;
  click.add(p, "Hit", 1.0f);
  click.add(p, "Ping");
  // Bound by the entity's own id, so the call toggles the entity and not a component on it.
  click.bindings.push_back({panel.id(), "SetActive", false});
  click.invoke();
  EXPECT_FLOAT_EQ(p.hits, 1.0f);
  EXPECT_EQ(journal.back(), "probe:ping");
  EXPECT_FALSE(panel.activeSelf());
}
