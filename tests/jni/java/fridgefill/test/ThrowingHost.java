// A host whose channel query throws: every other answer is the desktop host's.
package fridgefill.test;

import fridgefill.DesktopHost;

public final class ThrowingHost extends DesktopHost {
  public ThrowingHost() {
    super("xiaomi", 8, true, false, true);
  }

  @Override
  public String getChannel() {
    throw new IllegalStateException("no channel today");
  }
}
