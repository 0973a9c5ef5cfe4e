// Reports sent from a Java thread of their own while the game runs its frames.
package fridgefill.test;

import fridgefill.GameBridge;

public final class ReportStorm {
  private ReportStorm() {}

  /** Starts a thread that reports {@code method} of {@code object} {@code count} times, with
   * the texts "0", "1", ... in order. */
  public static Thread start(final String object, final String method, final int count) {
    Thread thread = new Thread(() -> {
      for (int i = 0; i < count; ++i) GameBridge.report(object, method, Integer.toString(i));
    });
    thread.start();
    return thread;
  }
}
