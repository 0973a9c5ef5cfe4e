// What the phone app uses to reach the game: its reports and, for the desktop host, its lines.
package fridgefill;

/** The game's native side, bound when the game starts its host. */
public final class GameBridge {
  private GameBridge() {}

  /**
   * Sends {@code method} with {@code text} to the game's scene object {@code object}, as the
   * app does when a video ends or an order is paid. It only enqueues: any thread may call it,
   * and the game delivers the reports between its frames, each once, in order.
   */
  public static native void report(String object, String method, String text);

  /** Prints {@code line} as a "[host]" line of the game's log; from the game's thread only. */
  public static native void log(String line);
}
