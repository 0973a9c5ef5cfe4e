// The phone app's side of the game on the desktop: answers as the simulated host does.
package fridgefill;

/**
 * The host activity's methods, answering from the command line's settings ({@code --channel},
 * {@code --age}, {@code --reward}, {@code --order}, {@code --sim-video}). Every call prints its
 * "[host] METHOD [ARG]" line through the game's log; with automatic reports a video or an order
 * is reported finished before the game's next frame.
 */
public class DesktopHost {
  /** The scene object that receives the app's reports, and the reports it takes. */
  static final String RECEIVER = "RewardNode";

  private final String channel;
  private final int age;
  private final boolean reward;
  private final boolean order;
  private final boolean autoReports;

  public DesktopHost(String channel, int age, boolean reward, boolean order,
                     boolean autoReports) {
    this.channel = channel;
    this.age = age;
    this.reward = reward;
    this.order = order;
    this.autoReports = autoReports;
  }

  private static void called(String method) {
    GameBridge.log(method);
  }

  private static void called(String method, Object argument) {
    GameBridge.log(method + " " + argument);
  }

  public int getStatus() {
    called("getStatus");
    return 0;
  }

  public boolean getAdProj() {
    called("getAdProj");
    return true;
  }

  public boolean getReward() {
    called("getReward");
    return reward;
  }

  public boolean getOrder() {
    called("getOrder");
    return order;
  }

  public String getChannel() {
    called("getChannel");
    return channel;
  }

  public int getAge() {
    called("getAge");
    return age;
  }

  public int getPlan() {
    called("getPlan");
    return 0;
  }

  public void exit() {
    called("exit");
  }

  public void moreGame() {
    called("moreGame");
  }

  public void clickYS() {
    called("clickYS");
  }

  public void wuchu() {
    called("wuchu");
  }

  public void showTip(String text) {
    called("showTip", text);
  }

  public void changeState(int state) {
    called("changeState", state);
  }

  public void openVideo() {
    called("openVideo");
    if (autoReports) GameBridge.report(RECEIVER, "RewardSuccess", "");
  }

  public void pay(int amount) {
    called("pay", amount);
    if (autoReports) GameBridge.report(RECEIVER, "buySuccess", "");
  }
}
