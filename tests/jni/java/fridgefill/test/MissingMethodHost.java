// A host that lacks the reward query (and all but two of the methods the game calls).
package fridgefill.test;

public final class MissingMethodHost {
  public int getAge() {
    return 12;
  }

  public String getChannel() {
    return "oppo";
  }
}
